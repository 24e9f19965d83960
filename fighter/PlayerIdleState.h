// Standing idle; the controls pick the next move.
#pragma once
#include "fighter/PlayerControl.h"
#include "fighter/states/LocomotionStates.h"

class PlayerIdleState : public IdleStateBase {
public:
    explicit PlayerIdleState(PlayerControl* parent) : IdleStateBase(parent) {}
    const char* ClassName() const override { return "PlayerIdleState"; }
};
