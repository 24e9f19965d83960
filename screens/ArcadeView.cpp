/*
 * Lets the player pick a fighter and a stage before a match. WalkedIn resets the stage to 0 and
 * selects the last hero by calling the same OnChooseFighter that a tap reaches, so the portrait,
 * the highlight and the saved choice move together. OnFight then copies currentIndex into
 * MatchSetup and hands over to StartMatchOrBoosters.
 */
#include "screens/ArcadeView.h"
#include "battle/MatchSetup.h"
#include "foundation/ConfigTables.h"
#include "platform/Assets.h"
#include "platform/Fields.h"
#include "progress/PlayerProgress.h"
#include "screens/BackdropSwitch.h"
#include "screens/DialogManager.h"
#include "screens/FighterChoice.h"
#include "screens/ScreenFlow.h"
#include "screens/VersusView.h"
#include "screens/ViewManager.h"

using namespace screen_detail;

void ArcadeView::Setup(ViewParamsPtr) {
    ShowVesk();
    InitFighterList();
    CheckUnlockData();
}

bool ArcadeView::PreWalkIn() {
    BackdropSwitch::Show(UI2D::ARCADE);
    return true;
}

void ArcadeView::WalkedIn() {
    StartMusic(MusicIndex::ARCADE);
    // The stored map and the stage on screen are reset as a pair; changing one alone would start a
    // match on a stage the player does not see.
    MatchSetup::I()->map = 0;
    ShowStage(0);
    OnChooseFighter(LastHero());
    FadeOut();
}

void ArcadeView::WalkedOut() {
    StopMusic();
}

void ArcadeView::OnChooseFighter(int i) {
    ShowFighter(i, charImage, charPortrait);
    MoveHighlight(i);
    PlayerProgress::I()->saveData.lastHeroChoose = i; // written with the next save
}

void ArcadeView::OnFight() {
    Sound(MenuSoundIndex::CLICK);
    MatchSetup::I()->player = currentIndex;
    StartMatchOrBoosters();
}

void ArcadeView::OnBack() {
    Sound(MenuSoundIndex::BACK);
    FadeThen([] { ViewManager::SwitchView(ViewIndex::SelectModeView); });
}

void ArcadeView::BindHandlers(HandlerTable& t) {
    t.Add("OnChooseFighter", this, &ArcadeView::OnChooseFighter);
    t.Add("OnChangeStage", this, &ArcadeView::OnChangeStage);
    t.Add("OnFight", this, &ArcadeView::OnFight);
    t.Add("OnBack", this, &ArcadeView::OnBack);
}

void ArcadeView::Reflect(sky::Fields& f) {
    FighterSelectView::Reflect(f);
    f("charImage", charImage);
    f("charPortrait", charPortrait);
}

SKY_REGISTER_COMPONENT(ArcadeView);
