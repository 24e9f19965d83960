#include "screens/PauseView.h"

#include "battle/GameManager.h"
#include "battle/InGameManager.h"
#include "foundation/GlobalGUI.h"
#include "foundation/SceneIndex.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "screens/ViewManager.h"
#include "training/PracticeRoom.h"

bool PauseView::PreWalkIn() {
    InGameManager::I()->OnPause();
    PracticeRoom::HoldClock(true);
    sky::Time().timeScale = 0;
    // The practice panel is offered in the training room only.
    if (sky::Node* b = node()->Find("Panel/BtnPractice")) b->SetActive(PracticeRoom::Current() != nullptr);
    return true;
}

void PauseView::OnPractice() {
    OnResume();
    if (PracticeRoom* room = PracticeRoom::Current()) room->OpenPanel();
}

void PauseView::OnResume() {
    PracticeRoom::HoldClock(false);
    sky::Time().timeScale = 1;
    InGameManager::I()->OnResume();
    ViewManager::BackEmptyWithView(ViewIndex::EmptyView);
}

void PauseView::OnHelp() {
    ViewManager::SwitchView(ViewIndex::HelpView);
}

void PauseView::OnExit() {
    PracticeRoom::HoldClock(false);
    sky::Time().timeScale = 1;
    GameManager::I()->ClearToMenu();
    ViewManager::BackEmptyWithView(ViewIndex::EmptyView, nullptr, [] {
        if (GlobalGUI::IsInstanceValid() && GlobalGUI::I()->loadMainMenu)
            GlobalGUI::I()->loadMainMenu->ShowBackground(SceneIndex::MainScene);
    });
}

void PauseView::BindHandlers(HandlerTable& t) {
    t.Add("OnResume", this, &PauseView::OnResume);
    t.Add("OnHelp", this, &PauseView::OnHelp);
    t.Add("OnPractice", this, &PauseView::OnPractice);
    t.Add("OnExit", this, &PauseView::OnExit);
}

SKY_REGISTER_COMPONENT(PauseView);
