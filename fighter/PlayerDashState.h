// The teleport dash attack; "TELEPORT" chains another dash.
#pragma once
#include "fighter/PlayerControl.h"
#include "fighter/states/LocomotionStates.h"

// Adds the player's exits to DashStateBase, which does the jump to the opponent and the blow.
// CheckNextState reads the controls through the parent's inputCtr, so that must exist.
class PlayerDashState : public DashStateBase {
public:
    explicit PlayerDashState(PlayerControl* parent) : DashStateBase(parent) {}
    const char* ClassName() const override { return "PlayerDashState"; }
    void CheckNextState() override;

private:
    PlayerControl* player() const { return static_cast<PlayerControl*>(_parent); }
    const InputManager& input() const { return *player()->inputCtr; }
};
