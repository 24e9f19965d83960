#include "screens/PauseView.h"

#include "battle/InGameGUI.h"
#include "battle/InGameManager.h"
#include "battle/MatchSetup.h"
#include "boot/GlobalGUI.h"
#include "boot/SceneIndex.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/UI.h"
#include "screens/DialogManager.h"
#include "screens/ViewManager.h"
#include "training/GuidedFight.h"
#include "training/PracticeRoom.h"

bool PauseView::PreWalkIn() {
    // The overlay's pause button (and its back key) is away while the game is paused, so the back
    // key reaches this screen alone and cannot open the pause again.
    if (InGameGUI::IsInstanceValid()) InGameGUI::I()->ShowMenuButton(false);
    InGameManager::I()->OnPause();
    PracticeRoom::HoldClock(true);
    sky::Time().timeScale = 0;
    // The practice panel is offered in the training room only, the skip in the guided lessons only;
    // the buttons shown stand in one column without gaps.
    GuidedFight* guide = GuidedFight::Current();
    const std::pair<const char*, bool> rows[] = {{"Panel/BtnResume", true},
                                                 {"Panel/BtnPractice", PracticeRoom::Current() != nullptr},
                                                 {"Panel/BtnSkipLessons", guide && !guide->lessonsOver()},
                                                 {"Panel/BtnHelp", true},
                                                 {"Panel/BtnExit", true}};
    float y = kFirstRowY;
    for (auto [path, shown] : rows) {
        sky::Node* b = node()->Find(path);
        if (!b) continue;
        b->SetActive(shown);
        if (!shown) continue;
        if (auto* rt = b->GetComponent<sky::RectTransform>()) rt->anchoredPosition.y = y;
        y -= kRowStep;
    }
    return true;
}

void PauseView::Update() {
    if (InGameGUI::IsInstanceValid() && InGameGUI::I()->padCameBack()) OnResume();
}

void PauseView::OnSkipLessons() {
    if (GuidedFight* guide = GuidedFight::Current()) guide->Skip();
    OnResume();
}

void PauseView::OnPractice() {
    OnResume();
    if (PracticeRoom* room = PracticeRoom::Current()) room->OpenPanel();
}

void PauseView::OnResume() {
    if (!StartOnce("resume")) return;
    PracticeRoom::HoldClock(false);
    sky::Time().timeScale = 1;
    // A on RESUME (or J, or B going back) is the pause screen's press: the fight sees none of it.
    sky::Input::HoldUntilReleased();
    InGameManager::I()->OnResume();
    // The pause button comes back once the pause screen has gone, not in the frame of the key.
    ViewManager::BackEmptyWithView(ViewIndex::EmptyView, nullptr, [] {
        if (InGameGUI::IsInstanceValid()) InGameGUI::I()->ShowMenuButton(true);
    });
}

void PauseView::OnHelp() {
    ViewManager::SwitchView(ViewIndex::HelpView);
}

void PauseView::OnExit() {
    auto p = std::make_shared<YesNoDialogParams>();
    p->msg = "Quit this fight? It ends here, without a reward.";
    p->OnYesOption = [this] { LeaveFight(); };
    DialogManager::Show(DialogIndex::YesNoDialog, p);
}

void PauseView::LeaveFight() {
    // Leaving the guided fight counts as skipping its lessons: they are not forced on the next start.
    GuidedFight* guide = GuidedFight::Current();
    if (guide) guide->Skip();
    PracticeRoom::HoldClock(false);
    sky::Time().timeScale = 1;
    MatchSetup::I()->ClearToMenu();
    // Out of the guided fight the player has chosen no mode yet: home, not the mode screen.
    if (guide) MatchSetup::I()->defaultViewIndex = ViewIndex::MenuView;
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
    t.Add("OnSkipLessons", this, &PauseView::OnSkipLessons);
}

SKY_REGISTER_COMPONENT(PauseView);
