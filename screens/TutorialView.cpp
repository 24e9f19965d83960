#include "screens/TutorialView.h"

#include <fmt/format.h>

#include "platform/Assets.h"
#include "platform/Fields.h"
#include "screens/BackdropSwitch.h"
#include "screens/ScreenFlow.h"
#include "screens/ViewManager.h"

using namespace ScreenFlow;

void TutorialView::Setup(ViewParamsPtr) {
    ShowStep();
}

void TutorialView::ShowStep() {
    int count = static_cast<int>(tutorialStep.size());
    if (currentStep < 0 || currentStep >= count) currentStep = 0;
    for (int i = 0; i < count; ++i)
        SetActive(tutorialStep[static_cast<size_t>(i)], i == currentStep);
    if (count > 0) SetText(LBL_PAGE, fmt::format("{0} / {1}", currentStep + 1, count));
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
    int count = static_cast<int>(tutorialStep.size());
    currentStep = currentStep + 1 >= count ? 0 : currentStep + 1;
    ShowStep();
}

void TutorialView::OnPre() {
    Sound(MenuSoundIndex::CHOOSE);
    int count = static_cast<int>(tutorialStep.size());
    currentStep = currentStep - 1 < 0 ? (count > 0 ? count - 1 : 0) : currentStep - 1;
    ShowStep();
}

void TutorialView::OnBack() {
    Sound(MenuSoundIndex::BACK);
    FadeThen([] { ViewManager::BackEmptyWithView(ViewIndex::MenuView); });
}

void TutorialView::BindHandlers(HandlerTable& t) {
    t.Add("OnNext", this, &TutorialView::OnNext);
    t.Add("OnPre", this, &TutorialView::OnPre);
    t.Add("OnBack", this, &TutorialView::OnBack);
}

void TutorialView::Reflect(sky::Fields& f) {
    View::Reflect(f);
    f("tutorialStep", tutorialStep);
    f("LBL_PAGE", LBL_PAGE);
}

SKY_REGISTER_COMPONENT(TutorialView);
