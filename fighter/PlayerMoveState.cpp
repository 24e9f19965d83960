#include "fighter/PlayerMoveState.h"

#include "fighter/PlayerControl.h"

sky::Vec2 PlayerMoveState::MoveDirection() const {
    return {input().moveX, input().moveY};
}

void PlayerMoveState::CheckNextState() {
    PlayerControl* c = player();
    if (c->StartMoveFromControls()) return;
    const InputManager& in = input();
    if (in.teleport) {
        if (c->states.dash->CanEnterState()) Go(c->states.dash);
        return;
    }
    if (in.moveX == 0 && in.moveY == 0) Go(c->states.idle);
}
