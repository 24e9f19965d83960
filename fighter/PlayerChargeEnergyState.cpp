/*
 * Picks the player's exit from charging in a fixed order: block press, ki, attack, then idle. A
 * refused ultimate still ends the check.
 */
#include "fighter/PlayerChargeEnergyState.h"

#include "fighter/PlayerControl.h"

void PlayerChargeEnergyState::CheckNextState() {
    const InputManager& in = input();
    PlayerControl* c = player();
    if (in.blockPress) return Go(c->states.counter);
    if (in.ki) {
        if (c->states.ultimateMove->CanEnterState()) Go(c->states.ultimateMove);
        return;
    }
    if (in.attack) return Go(c->states.superMove);
    if (!in.charge && (waitTime < 0 || isMaxKi)) Go(c->states.idle);
}
