// Flying under the stick.
#pragma once
#include "fighter/PlayerControl.h"
#include "fighter/states/LocomotionStates.h"

// Supplies MoveStateBase with a direction and the exits from flight. MoveStateBase smooths and
// applies the speed, so MoveDirection returns the bare stick values without scaling them by speed
// or time.
class PlayerMoveState : public MoveStateBase {
public:
    explicit PlayerMoveState(PlayerControl* parent) : MoveStateBase(parent) {}
    const char* ClassName() const override { return "PlayerMoveState"; }
    void CheckNextState() override;

protected:
    sky::Vec2 MoveDirection() const override;

private:
    PlayerControl* player() const { return static_cast<PlayerControl*>(_parent); }
    const InputManager& input() const { return *player()->inputCtr; }
};
