// The fighter the AI drives. A twin of the player's controller built on the shared fighter
// controller; it differs in what the AI decides, the second HUD panel, the ignored boosters, its
// own damage intake, the alerts it forwards to its AI and the outcome it decides when it dies.
#pragma once
#include <array>
#include <vector>

#include "fighter/FighterControl.h"
#include "opponent/AIControl.h"
#include "opponent/AIFighter.h"
#include "opponent/DummyPilot.h"

class NpcControl : public FighterControl, public AIFighter {
public:
    AIControl* aiControl = nullptr;
    int def = 0;
    // The training room's steering, when it drives the dummy (not owned).
    DummyPilot* pilot = nullptr;
    // In the training room: the AI fights as in a match (the dummy setting "ai").
    bool aiFights = false;

    NpcControl();
    ~NpcControl() override;

    void InitFighter(const std::vector<CharacterInfo>& levels) override;
    void LoadLevelPower();
    void PowerUpLevel() override;
    void OnDead() override;
    void OnWin() override;
    void AlertAI(StateID stateID) override;
    void AlertUltimateMove() override;
    const char* SideName() const override { return "npc"; }
    void PersistDriver(sky::StateArchive& ar) override;

    // Full energy; charging may overshoot the maximum, which still counts as full.
    bool IsMaxKi() const { return KI() >= maxKI; }
    sky::Vec3 GetSkillDirection() const { return GetOpDirection(); }
    // Damage after the power booster: × 1.3 in single precision, rounded half to even.
    static int BoostedDamage(int damage, bool boostPower);

    // What the AI reads and asks for.
    bool AITraining() const override { return pilot || (trainingMode && !aiFights); }
    float AIKi() const override { return KI(); }
    float AIMaxKi() const override { return maxKI; }
    bool AIIsMaxPowerLevel() const override { return isMaxPowerLevel(); }
    bool AIHasOpponent() const override;
    bool AIOpponentDead() const override;
    bool AIOpponentMaxPowerLevel() const override;
    sky::Vec3 AIOpponentPosition() const override;
    bool AICanEnter(AIState s) override;
    void AIGo(AIState s) override;
    void AISetBlockTime(float seconds) override;
    void AISetMoveDirection(sky::Vec2 dir) override;
    void AIResetDash() override;
    void AIResetMove() override;

protected:
    void StepFrame() override;
    int ScaleDamage(int damage) const override;

private:
    BasicState* StateFor(AIState s) const;
};
