/*
 * Shows the how-to-play pages and turns between them. Pages builds the text for one input device
 * from the move guide, and ShowStep rebuilds that list and writes the current page to the labels.
 * Setup, the page buttons and Update all go through ShowStep; Update calls it only when the
 * bindings revision differs from the one last shown.
 */
#include "screens/TutorialView.h"

#include <fmt/format.h>

#include "battle/MatchSetup.h"
#include "foundation/MoveGuide.h"
#include "platform/Assets.h"
#include "platform/Bindings.h"
#include "platform/Fields.h"
#include "screens/BackdropSwitch.h"
#include "screens/ScreenFlow.h"
#include "screens/ViewManager.h"

using namespace ScreenFlow;

namespace {

// Changes a first letter from a to z only: "hold" becomes "Hold", while an empty string or one
// starting with another character comes back as it was.
std::string Capitalised(std::string s) {
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

// Which controls the pages show, and how to see the others.
const char* DeviceNote(sky::InputDevice d) {
    switch (d) {
    case sky::InputDevice::Gamepad:
        return "Pad buttons shown: press a key to see the keyboard's.";
    case sky::InputDevice::Pointer:
    case sky::InputDevice::Touch:
        return "On-screen controls shown: press a key or a pad button to see those.";
    case sky::InputDevice::Keyboard:
        break;
    }
    return "Keyboard keys shown: press a pad button to see the pad's.";
}

} // namespace

std::vector<TutorialView::Page> TutorialView::Pages(sky::InputDevice device) {
    std::vector<Page> out;
    // A move page has exactly two lines, input then effect, and ShowStep reads them by position.
    // The keys page is added last and without condition, so the list is not empty even if the
    // guide has no moves.
    for (const MoveLine& m : MoveGuide::Moves())
        out.push_back({m.name, {Capitalised(MoveGuide::InputFor(m, device)), m.does}, false});
    Page keys{"PAUSE AND TRAINING KEYS", {}, true};
    for (const MoveLine& m : MoveGuide::OtherKeys())
        keys.lines.push_back(m.name + ":  " + MoveGuide::InputFor(m, device));
    out.push_back(std::move(keys));
    return out;
}

void TutorialView::Setup(ViewParamsPtr) {
    shownRevision_ = -1;
    ShowStep();
}

void TutorialView::Update() {
    // A rebind or another device in hand: the keys on the page follow at once.
    if (shownRevision_ != sky::Bindings::Revision()) ShowStep();
}

void TutorialView::ShowStep() {
    sky::InputDevice device = sky::Bindings::LastDevice();
    shownRevision_ = sky::Bindings::Revision();
    pages_ = Pages(device);
    int count = PageCount();
    // Must run before Shown, whose at() throws on a bad index. The step is otherwise kept, so a
    // rebuild for another device stays on the same page.
    if (currentStep < 0 || currentStep >= count) currentStep = 0;
    const Page& p = Shown();
    SetText(LBL_TITLE, p.title);
    SetText(LBL_NUMBER, std::to_string(currentStep + 1));
    SetActive(OBJ_MOVE, !p.keys);
    SetActive(OBJ_KEYS, p.keys);
    if (!p.keys) {
        SetText(LBL_INPUT, p.lines.at(0));
        SetText(LBL_DOES, p.lines.at(1));
    } else {
        // Walks the labels rather than the lines, so spare labels are blanked: with 8 labels and 6
        // lines, the last two are emptied.
        for (size_t i = 0; i < keyLines.size(); ++i)
            SetText(keyLines[i], i < p.lines.size() ? p.lines[i] : std::string());
    }
    SetText(LBL_DEVICE, DeviceNote(device));
    SetText(LBL_PAGE, fmt::format("{0} / {1}", currentStep + 1, count));
}

bool TutorialView::PreWalkIn() {
    BackdropSwitch::Show(UI2D::ARCADE);
    return true;
}

void TutorialView::WalkedIn() {
    StartMusic(MusicIndex::MAIN);
    FadeOut();
}

void TutorialView::WalkedOut() {
    StopMusic();
}

void TutorialView::OnNext() {
    Sound(MenuSoundIndex::CHOOSE);
    // Wraps by the count of the pages last built: of 12 pages, step 11 goes on to 0, and OnPre
    // takes 0 back to 11.
    currentStep = currentStep + 1 >= PageCount() ? 0 : currentStep + 1;
    ShowStep();
}

void TutorialView::OnPre() {
    Sound(MenuSoundIndex::CHOOSE);
    currentStep = currentStep - 1 < 0 ? PageCount() - 1 : currentStep - 1;
    ShowStep();
}

void TutorialView::OnBack() {
    Sound(MenuSoundIndex::BACK);
    FadeThen([] { ViewManager::BackEmptyWithView(ViewIndex::MenuView); });
}

void TutorialView::OnGuidedFight() {
    Sound(MenuSoundIndex::CLICK);
    // The fight starts from the fade's callback, not directly from the tap.
    FadeThen([] { MatchSetup::I()->StartGuidedFight(); });
}

void TutorialView::BindHandlers(HandlerTable& t) {
    t.Add("OnNext", this, &TutorialView::OnNext);
    t.Add("OnPre", this, &TutorialView::OnPre);
    t.Add("OnBack", this, &TutorialView::OnBack);
    t.Add("OnGuidedFight", this, &TutorialView::OnGuidedFight);
}

void TutorialView::Reflect(sky::Fields& f) {
    View::Reflect(f);
    f("page", page);
    f("LBL_PAGE", LBL_PAGE);
    f("LBL_TITLE", LBL_TITLE);
    f("LBL_NUMBER", LBL_NUMBER);
    f("OBJ_MOVE", OBJ_MOVE);
    f("LBL_INPUT", LBL_INPUT);
    f("LBL_DOES", LBL_DOES);
    f("OBJ_KEYS", OBJ_KEYS);
    f("keyLines", keyLines);
    f("LBL_DEVICE", LBL_DEVICE);
}

SKY_REGISTER_COMPONENT(TutorialView);
