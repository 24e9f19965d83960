#include "fighter/PlayerDashState.h"

#include "fighter/PlayerAtkComboState.h"
#include "fighter/PlayerBlockState.h"
#include "fighter/PlayerChargeEnergyState.h"
#include "fighter/PlayerCounterState.h"
#include "fighter/PlayerIdleState.h"
#include "fighter/PlayerMoveState.h"
#include "fighter/PlayerNormalMoveState.h"
#include "fighter/PlayerSuperMoveState.h"
#include "fighter/PlayerUltimateMoveState.h"

void PlayerDashState::CheckNextState() {
    if (_runStateTime > stateData.endTime) return Go(player()->idleState);
    if (_runStateTime > stateData.changeTime && input().teleport && CanEnterState()) ChainDash();
}
