/*
 * Goes idle after endTime; between changeTime and endTime, teleport chains a dash if CanEnterState
 * still agrees.
 */
#include "fighter/PlayerDashState.h"

#include "fighter/PlayerControl.h"

void PlayerDashState::CheckNextState() {
    if (_runStateTime > stateData.endTime) return Go(player()->states.idle);
    if (_runStateTime > stateData.changeTime && input().teleport && CanEnterState()) ChainDash();
}
