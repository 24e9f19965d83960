/*
 * Feeds the stick to the shared flight code and picks the exits. Unlike in idle, teleport is
 * tested before the stick. A refused dash or normalMove ends the check, so the fighter stays in
 * flight for that frame.
 */
#include "fighter/PlayerMoveState.h"

#include "fighter/PlayerControl.h"

sky::Vec2 PlayerMoveState::MoveDirection() const {
    return {input().moveX, input().moveY};
}

void PlayerMoveState::CheckNextState() {
    const InputManager& in = input();
    PlayerControl* c = player();
    if (in.blockHold) return Go(c->states.block);
    if (in.charge) return Go(c->states.chargeEnergy);
    if (in.ki) {
        if (c->states.normalMove->CanEnterState()) Go(c->states.normalMove);
        return;
    }
    if (in.attack) return Go(c->states.atkCombo[0]);
    if (in.teleport) {
        if (c->states.dash->CanEnterState()) Go(c->states.dash);
        return;
    }
    if (in.moveX == 0 && in.moveY == 0) Go(c->states.idle);
}
