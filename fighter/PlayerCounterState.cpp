#include "fighter/PlayerCounterState.h"

#include "fighter/PlayerAtkComboState.h"
#include "fighter/PlayerBlockState.h"
#include "fighter/PlayerChargeEnergyState.h"
#include "fighter/PlayerDashState.h"
#include "fighter/PlayerIdleState.h"
#include "fighter/PlayerMoveState.h"
#include "fighter/PlayerNormalMoveState.h"
#include "fighter/PlayerSuperMoveState.h"
#include "fighter/PlayerUltimateMoveState.h"

void PlayerCounterState::CheckNextState() {
    PlayerControl* c = player();
    if (counterActive) {
        if (_runStateTime > stateData.counterTime) Go(c->idleState);
        return;
    }
    if (_runStateTime > stateData.endTime)
        Go(input().blockHold ? static_cast<BasicState*>(c->blockState) : c->idleState);
}
