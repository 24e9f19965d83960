#include "screens/PauseView.h"

#include "battle/GameManager.h"
#include "battle/InGameManager.h"
#include "foundation/GlobalGUI.h"
#include "foundation/SceneIndex.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "screens/ViewManager.h"

bool PauseView::PreWalkIn() {
    InGameManager::I()->OnPause();
    sky::Time().timeScale = 0;
    return true;
}

void PauseView::OnResume() {
    sky::Time().timeScale = 1;
    InGameManager::I()->OnResume();
    ViewManager::BackEmptyWithView(ViewIndex::EmptyView);
}

void PauseView::OnHelp() {
    ViewManager::SwitchView(ViewIndex::HelpView);
}

void PauseView::OnExit() {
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
    t.Add("OnExit", this, &PauseView::OnExit);
}

SKY_REGISTER_COMPONENT(PauseView);
