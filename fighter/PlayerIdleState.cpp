/*
 * Leaves idle by a fixed priority: a move started from the controls first, then walking, then the
 * dash.
 */
#include "fighter/PlayerIdleState.h"

#include "fighter/PlayerControl.h"

void PlayerIdleState::CheckNextState() {
    PlayerControl* c = player();
    if (c->StartMoveFromControls()) return;
    const InputManager& in = input();
    if (in.moveX != 0 || in.moveY != 0) return Go(c->states.move);
    if (in.teleport && c->states.dash->CanEnterState()) Go(c->states.dash);
}
