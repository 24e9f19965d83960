// Standing idle; the controls pick the next move.
#pragma once
#include "fighter/PlayerControl.h"
#include "fighter/states/LocomotionStates.h"

// Adds the player's choice of next move to IdleStateBase, which plays the animation and keeps
// facing the enemy. The controls are read through inputCtr, owned by the parent.
class PlayerIdleState : public IdleStateBase {
public:
    explicit PlayerIdleState(PlayerControl* parent) : IdleStateBase(parent) {}
    const char* ClassName() const override { return "PlayerIdleState"; }
    void CheckNextState() override;

private:
    PlayerControl* player() const { return static_cast<PlayerControl*>(_parent); }
    const InputManager& input() const { return *player()->inputCtr; }
};
