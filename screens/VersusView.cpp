/*
 * Runs the fighter choice for versus and training, one side after the other, on a single fighter
 * list. The flag p1Choose says whose turn it is, and OnChooseFighter uses it to send a pick to the
 * player or the opponent in MatchSetup. WalkedIn resets the turn, the done buttons move it forward
 * to the match, and OnBack undoes one stage before leaving.
 */
#include "screens/VersusView.h"
#include "battle/MatchSetup.h"
#include "foundation/ConfigTables.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "progress/PlayerProgress.h"
#include "screens/BackdropSwitch.h"
#include "screens/DialogManager.h"
#include "screens/FighterChoice.h"
#include "screens/ScreenFlow.h"
#include "screens/ViewManager.h"

using namespace screen_detail;

void VersusView::Setup(ViewParamsPtr) {
    ShowVesk();
    InitFighterList();
    CheckUnlockData();
}

bool VersusView::PreWalkIn() {
    BackdropSwitch::Show(UI2D::ARCADE);
    return true;
}

void VersusView::WalkedIn() {
    StartMusic(MusicIndex::VERUS);
    ResetData();
    FadeOut();
}

void VersusView::WalkedOut() {
    StopMusic();
}

void VersusView::ResetData() {
    // One screen sets up both: its title says which the player picked.
    SetText(LBL_TITLE, MatchSetup::I()->gameMode == GameMode::TRAINING ? "TRAINING" : "VERSUS");
    MatchSetup::I()->map = 0;
    ShowStage(0);
    // The opponent is picked first and the player last, so the highlight and p1Choose end on
    // player one. The default opponent differs from the player: a last hero of 3 gives opponent 0,
    // a last hero of 0 gives 1.
    int last = LastHero();
    p1Choose = false;
    OnChooseFighter(last == 0 ? 1 : 0); // the default opponent
    p1Choose = true;
    OnChooseFighter(last);
    SetActive(P1DoneBtn, true);
    SetActive(P2DoneBtn, false);
    sky::Engine* e = sky::Engine::Current();
    bool touch = e && e->config().backend == sky::BackendKind::Web;
    // The web build has no second-player button, so a choice of a human opponent left in
    // MatchSetup must be cleared here; the player could not switch it off.
    if (touch) MatchSetup::I()->p2Human = false;
    SetActive(SecondBtn, !touch);
    ShowSecondPlayer();
    ShowPhase();
}

void VersusView::OnToggleSecondPlayer() {
    Sound(MenuSoundIndex::CLICK);
    MatchSetup::I()->p2Human = !MatchSetup::I()->p2Human;
    ShowSecondPlayer();
    ShowPhase();
}

void VersusView::ShowSecondPlayer() {
    sky::Node* caption = SecondBtn ? SecondBtn->Find("Caption") : nullptr;
    if (auto* t = caption ? caption->GetComponent<sky::Text>() : nullptr)
        t->text = MatchSetup::I()->p2Human ? "P2: PLAYER 2" : "P2: CPU";
}

// Callers set p1Choose before calling this, or the pick lands on the wrong side. Only player one's
// pick is remembered as the last hero.
void VersusView::OnChooseFighter(int i) {
    if (p1Choose) {
        MatchSetup::I()->player = i;
        ShowFighter(i, P1Image, P1Portrait);
        PlayerProgress::I()->saveData.lastHeroChoose = i;
    } else {
        MatchSetup::I()->npc = i;
        ShowFighter(i, P2Image, P2Portrait);
    }
    MoveHighlight(i);
}

void VersusView::OnP1ChooseDone() {
    SetActive(P1DoneBtn, false);
    SetActive(P2DoneBtn, true);
    // The turn changes before the call below, which then shows the opponent already chosen and
    // moves the highlight there without touching player one's pick.
    p1Choose = false;
    OnChooseFighter(MatchSetup::I()->npc);
    ShowPhase();
    Sound(MenuSoundIndex::CLICK);
}

void VersusView::OnP2ChooseDone() {
    Sound(MenuSoundIndex::CLICK);
    StartMatchOrBoosters();
}

void VersusView::OnBack() {
    Sound(MenuSoundIndex::BACK);
    // Leaves for the mode screen only from player one's turn. From the second turn it goes back to
    // the first with player one's fighter highlighted again; the opponent's pick stays in
    // MatchSetup.
    if (p1Choose) {
        FadeThen([] { ViewManager::SwitchView(ViewIndex::SelectModeView); });
        return;
    }
    SetActive(P1DoneBtn, true);
    SetActive(P2DoneBtn, false);
    p1Choose = true;
    OnChooseFighter(MatchSetup::I()->player);
    ShowPhase();
}

// Call after a change to p1Choose or p2Human, as the wording depends on both.
void VersusView::ShowPhase() {
    if (MatchSetup::I()->p2Human)
        SetText(LBL_PHASE, p1Choose ? "PLAYER 1: CHOOSE YOUR FIGHTER" : "PLAYER 2: CHOOSE YOUR FIGHTER");
    else
        SetText(LBL_PHASE, p1Choose ? "CHOOSE YOUR FIGHTER" : "CHOOSE YOUR OPPONENT");
}

void VersusView::BindHandlers(HandlerTable& t) {
    t.Add("OnChooseFighter", this, &VersusView::OnChooseFighter);
    t.Add("OnP1ChooseDone", this, &VersusView::OnP1ChooseDone);
    t.Add("OnP2ChooseDone", this, &VersusView::OnP2ChooseDone);
    t.Add("OnChangeStage", this, &VersusView::OnChangeStage);
    t.Add("OnBack", this, &VersusView::OnBack);
    t.Add("OnToggleSecondPlayer", this, &VersusView::OnToggleSecondPlayer);
}

void VersusView::Reflect(sky::Fields& f) {
    FighterSelectView::Reflect(f);
    f("P1Image", P1Image);
    f("P2Image", P2Image);
    f("P1Portrait", P1Portrait);
    f("P2Portrait", P2Portrait);
    f("P1DoneBtn", P1DoneBtn);
    f("P2DoneBtn", P2DoneBtn);
    f("LBL_PHASE", LBL_PHASE);
    f("LBL_TITLE", LBL_TITLE);
    f("SecondBtn", SecondBtn);
}

SKY_REGISTER_COMPONENT(VersusView);
