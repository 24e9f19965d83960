// The teleport dash attack; "TELEPORT" chains another dash.
#pragma once
#include "fighter/PlayerControl.h"
#include "fighter/states/LocomotionStates.h"

class PlayerDashState : public DashStateBase {
public:
    explicit PlayerDashState(PlayerControl* parent) : DashStateBase(parent) {}
    const char* ClassName() const override { return "PlayerDashState"; }
};
