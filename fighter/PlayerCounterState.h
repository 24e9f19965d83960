// The counter stance.
#pragma once
#include "fighter/PlayerControl.h"
#include "fighter/states/AttackStates.h"

// Adds nothing to CounterStateBase but its class name; the constructor passes the PlayerControl on
// as parent.
class PlayerCounterState : public CounterStateBase {
public:
    explicit PlayerCounterState(PlayerControl* parent) : CounterStateBase(parent) {}
    const char* ClassName() const override { return "PlayerCounterState"; }
};
