/*
 * Checks the held flag, so releasing the button returns to idle.
 */
#include "fighter/PlayerBlockState.h"

#include "fighter/PlayerControl.h"

void PlayerBlockState::CheckNextState() {
    if (!input().blockHold) Go(player()->states.idle);
}
