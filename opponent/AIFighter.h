// What the AI needs of the fighter it drives: its energy and level, where the player is, and the
// opponent states it can enter or steer. The opponent's controller implements it; tests and the
// benchmark drive the AI through a small stand-in.
#pragma once
#include "platform/Math.h"

// The opponent states the AI sends the fighter to.
enum class AIState {
    Idle,
    Move,
    AtkCombo0,
    AtkCombo1,
    AtkCombo2,
    AtkCombo3,
    Dash,
    Block,
    Counter,
    ChargeEnergy,
    NormalMove,
    UltimateMove,
    SuperMove,
    Win,
};

const char* AIStateName(AIState s);

class AIFighter {
public:
    virtual ~AIFighter() = default;
    virtual bool AITraining() const = 0;
    virtual float AIKi() const = 0;
    virtual float AIMaxKi() const = 0;
    virtual bool AIIsMaxPowerLevel() const = 0;
    virtual bool AIHasOpponent() const = 0;
    virtual bool AIOpponentDead() const = 0;
    virtual bool AIOpponentMaxPowerLevel() const = 0;
    virtual sky::Vec3 AIOpponentPosition() const = 0;
    // The state's own entry test (energy costs, a dash needs a dash-attackable player).
    virtual bool AICanEnter(AIState s) = 0;
    // A state change through the controller; refused once the fighter is dead.
    virtual void AIGo(AIState s) = 0;
    virtual void AISetBlockTime(float seconds) = 0;
    virtual void AISetMoveDirection(sky::Vec2 dir) = 0;
    virtual void AIResetDash() = 0;
    virtual void AIResetMove() = 0;
};
