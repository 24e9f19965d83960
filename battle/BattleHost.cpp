// The battle's side of the fighters' FightHost: the match state answers their questions, and the
// battle driver and HUD of the loaded battle scene hear of knock-outs and struggles. Installed for
// every program that links the battle layer.
#include "battle/BattleFight.h"
#include "battle/FightCues.h"
#include "battle/FighterHud.h"
#include "battle/InGameGUI.h"
#include "battle/InGameManager.h"
#include "battle/MatchSetup.h"
#include "camera/BattleCamera.h"
#include "fighter/FightHost.h"
#include "fighter/FighterControl.h"
#include "progress/PlayerProgress.h"

namespace {

class BattleHost final : public FightHost {
public:
    GameMode Mode() const override { return MatchSetup::I()->gameMode; }
    bool BoostHp() const override { return MatchSetup::I()->BoostHp; }
    bool BoostKi() const override { return MatchSetup::I()->BoostKi; }
    bool BoostPower() const override { return MatchSetup::I()->BoostPower; }
    int CarriedHp() const override { return MatchSetup::I()->currentHP; }
    int EnemyAILevel() const override { return MatchSetup::I()->GetEnemyAILevel(); }
    GameDifficulty SavedDifficulty() const override { return InGameManager::SavedDifficulty(); }
    bool TwoPlayers() const override { return MatchSetup::I()->p2Human; }
    bool VibrateOn() const override { return PlayerProgress::I()->isVibrateOn(); }
    void Shake(bool normal) override {
        if (auto* cam = ExistingManager<BattleCamera>()) normal ? cam->ShakeNormal() : cam->ShakeShort();
    }

    FighterGauge* PlayerGauge() override {
        auto* gui = ExistingManager<InGameGUI>();
        return gui ? gui->p1Hud : nullptr;
    }
    FighterGauge* OpponentGauge() override {
        auto* gui = ExistingManager<InGameGUI>();
        return gui ? gui->p2Hud : nullptr;
    }

    void PlayerKnockedOut() override {
        if (auto* mgr = ExistingManager<InGameManager>()) mgr->BattleEnd(false);
    }
    bool NextSurvivalOpponent() override {
        MatchSetup* gm = MatchSetup::I();
        if (gm->gameMode != GameMode::SURVIVAL || gm->CheckEndSurvivalMode()) return false;
        if (auto* mgr = ExistingManager<InGameManager>()) mgr->AskNextEnemy();
        return true;
    }
    void PlayerWonBattle() override {
        if (auto* mgr = ExistingManager<InGameManager>()) mgr->BattleEnd(true);
    }
    void RecordPlayerWin(int playerHp) override {
        MatchSetup* gm = MatchSetup::I();
        gm->isWin = true;
        gm->currentHP = playerHp;
        // A perfect win: the player's fighter took no damage in the battle. Health never comes
        // back within a fight, so a full bar at the end means no hit got through; in a survival
        // run every opponent so far must have been beaten so.
        auto* mgr = ExistingManager<InGameManager>();
        const BaseCharacter* p1 = mgr ? mgr->playerP1 : nullptr;
        bool untouched = p1 && p1->maxHP > 0 && playerHp >= p1->maxHP;
        gm->isPerfectWin = untouched && (gm->arcadeLastEnemy.empty() || gm->isPerfectWin);
    }
    void RecordPlayerLoss() override {
        MatchSetup::I()->isWin = false;
        MatchSetup::I()->isPerfectWin = false;
    }
    void ShowStrugglePush(bool on) override {
        FightCues::StruggleShown(on);
        if (auto* gui = ExistingManager<InGameGUI>(); gui && gui->pushBtn) gui->pushBtn->SetActive(on);
    }
    void ShowCue(const char* text) override {
        if (auto* gui = ExistingManager<InGameGUI>()) gui->ShowCue(text);
    }
    void FighterFell() override {
        if (auto* mgr = ExistingManager<InGameManager>()) mgr->FighterFell();
    }
    double FightTime() const override {
        auto* mgr = ExistingManager<InGameManager>();
        return mgr ? static_cast<double>(mgr->fightFrame) / 30.0 : FightHost::FightTime();
    }
    int64_t FightFrame() const override {
        auto* mgr = ExistingManager<InGameManager>();
        return mgr ? mgr->fightFrame : FightHost::FightFrame();
    }
    const FighterInput* SuppliedInput(int side) const override {
        auto* mgr = ExistingManager<InGameManager>();
        return mgr && mgr->fight ? mgr->fight->Supplied(side) : nullptr;
    }
    void InputRead(int side, const FighterInput& in) override {
        auto* mgr = ExistingManager<InGameManager>();
        if (mgr && mgr->fight) mgr->fight->lastInput.player[static_cast<size_t>(side & 1)] = in;
    }
};

BattleHost host;
// The comma expression runs Install during static initialization, and the flag exists only to
// carry that call. The host is defined above it, so it is constructed first.
const bool installed = (FightHost::Install(&host), true);

} // namespace
