// Flying under the stick.
#pragma once
#include "fighter/PlayerControl.h"
#include "fighter/states/LocomotionStates.h"

// Feeds the player's wanted direction into MoveStateBase::ExecuteState, which eases velocity
// toward it and handles facing, animation and dust.
class PlayerMoveState : public MoveStateBase {
public:
    explicit PlayerMoveState(PlayerControl* parent) : MoveStateBase(parent) {}
    const char* ClassName() const override { return "PlayerMoveState"; }

protected:
    sky::Vec2 MoveDirection() const override;
};
