/*
 * Turns the controls into the next state, first match winning: block, charge, ki, attack,
 * movement, teleport. Ki ends the check even when normalMove refuses, and movement hides a
 * teleport pressed with it.
 */
#include "fighter/PlayerIdleState.h"

#include "fighter/PlayerControl.h"

void PlayerIdleState::CheckNextState() {
    const InputManager& in = input();
    PlayerControl* c = player();
    if (in.blockHold) return Go(c->states.block);
    if (in.charge) return Go(c->states.chargeEnergy);
    if (in.ki) {
        if (c->states.normalMove->CanEnterState()) Go(c->states.normalMove);
        return;
    }
    if (in.attack) return Go(c->states.atkCombo[0]);
    if (in.moveX != 0 || in.moveY != 0) return Go(c->states.move);
    if (in.teleport && c->states.dash->CanEnterState()) Go(c->states.dash);
}
