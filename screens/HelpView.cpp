/*
 * Fills a fixed set of text cells with one "name: input" line per move and refills them when the
 * bindings change. Setup draws the page at once; Update then compares the bindings revision with
 * the one last drawn and calls Show on a difference, so an unchanged frame builds no strings.
 */
#include "screens/HelpView.h"

#include "foundation/MoveGuide.h"
#include "platform/Assets.h"
#include "platform/Bindings.h"
#include "platform/Fields.h"
#include "screens/ScreenFlow.h"
#include "screens/ViewManager.h"

std::vector<std::string> HelpView::Lines(sky::InputDevice device) {
    std::vector<std::string> out;
    for (const MoveLine& m : MoveGuide::Moves())
        out.push_back(m.name + ": " + MoveGuide::InputFor(m, device));
    if (const MoveLine* pause = MoveGuide::Find("pause"))
        out.push_back(pause->name + ": " + MoveGuide::InputFor(*pause, device));
    return out;
}

void HelpView::Setup(ViewParamsPtr) {
    Show();
}

void HelpView::Update() {
    if (shownRevision_ != sky::Bindings::Revision()) Show();
}

void HelpView::Show() {
    shownRevision_ = sky::Bindings::Revision();
    std::vector<std::string> lines = Lines(sky::Bindings::LastDevice());
    // Walks the cells, not the lines: with 12 cells and 10 lines the last two are blanked and
    // their parents hidden, while lines past the last cell are not shown.
    for (size_t i = 0; i < cells.size(); ++i) {
        ScreenFlow::SetText(cells[i], i < lines.size() ? lines[i] : std::string());
        if (cells[i]) ScreenFlow::SetActive(cells[i]->node()->parent(), i < lines.size());
    }
}

void HelpView::OnClose() {
    ScreenFlow::Sound(MenuSoundIndex::BACK);
    ViewManager::SwitchPrevious();
}

void HelpView::BindHandlers(HandlerTable& t) {
    t.Add("OnClose", this, &HelpView::OnClose);
}

void HelpView::Reflect(sky::Fields& f) {
    View::Reflect(f);
    f("cells", cells);
}

SKY_REGISTER_COMPONENT(HelpView);
