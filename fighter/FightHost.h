// The battle a fighter fights in, as the fighter sees it: the rules of the match it reads and the
// turns of the fight it reports. The battle layer installs its implementation; with none installed
// (a lone fighter in a test) a fighter fights an ordinary arcade match and reports to no one.
#pragma once
#include <cstdint>

#include "fighter/FighterInput.h"
#include "foundation/GameDifficulty.h"
#include "foundation/GameMode.h"

// A side's health and energy display.
class FighterGauge {
public:
    virtual ~FighterGauge() = default;
    virtual void SetHp(float fraction) = 0;
    // Energy `value` out of the side's maximum `maxValue`.
    virtual void SetKi(float value, float maxValue) = 0;
    // The fighter's power level (0 = its first form): a panel shows the form in play.
    virtual void SetForm(int level) { (void)level; }
};

class FightHost {
public:
    virtual ~FightHost() = default;

    // The match's rules.
    virtual GameMode Mode() const { return GameMode::ARCADE; }
    virtual bool BoostHp() const { return false; }
    virtual bool BoostKi() const { return false; }
    virtual bool BoostPower() const { return false; }
    // The player's health carried over from the last survival fight (0: none).
    virtual int CarriedHp() const { return 0; }
    virtual int EnemyAILevel() const { return 0; }
    // The difficulty the player chose (it weighs the AI's blows on the player).
    virtual GameDifficulty SavedDifficulty() const { return GameDifficulty::EASY; }
    // Two people on this machine: nobody faces the AI, so no difficulty weighs on anybody.
    virtual bool TwoPlayers() const { return false; }
    // The player lets the game vibrate (pads, phones).
    virtual bool VibrateOn() const { return false; }
    // A blow landed: the battle's camera shakes (a short or a normal shake).
    virtual void Shake(bool normal) { (void)normal; }

    // The displays of the two sides, when the battle shows them.
    virtual FighterGauge* PlayerGauge() { return nullptr; }
    virtual FighterGauge* OpponentGauge() { return nullptr; }

    // The fight's turns.
    virtual void PlayerKnockedOut() {}
    // The opponent is down: true when a survival run goes on with the next opponent (which the
    // battle brings in), false when the battle is over; the battle ends with PlayerWonBattle.
    virtual bool NextSurvivalOpponent() { return false; }
    virtual void PlayerWonBattle() {}
    virtual void RecordPlayerWin(int playerHp) { (void)playerHp; }
    virtual void RecordPlayerLoss() {}
    // The player's beam is locked in a struggle: the push control shows while it lasts.
    virtual void ShowStrugglePush(bool on) { (void)on; }
    // A press of the player's did nothing: a short cue near the fighter says why ("NO TARGET").
    virtual void ShowCue(const char* text) { (void)text; }
    // A knocked-out fighter has fallen: the close-up of the fallen one may begin.
    virtual void FighterFell() {}

    // The fight's clock in seconds: fight frames / 30 in a battle (saved with the fight), the
    // engine's game time for a lone fighter.
    virtual double FightTime() const;
    // The fight frame now running: what counters of the fight count (hit-stop, the AI's reaction
    // delay), so a fight restored at another engine frame, or in another process, runs the same.
    // The engine's frame for a lone fighter.
    virtual int64_t FightFrame() const;
    // The input a side is given for this frame by whoever steps the fight (a replay, the sync
    // test, online play); nullptr: the side reads its own controls.
    virtual const FighterInput* SuppliedInput(int side) const {
        (void)side;
        return nullptr;
    }
    // What a human side read this frame, whatever it came from.
    virtual void InputRead(int side, const FighterInput& in) { (void)side, (void)in; }

    // The host in force: the installed one, or one that does nothing.
    static FightHost& Current();
    // Installs `host` (nullptr: back to none). The installer uninstalls it before it goes away.
    static void Install(FightHost* host);
};
