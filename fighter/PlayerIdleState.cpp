#include "fighter/PlayerIdleState.h"

#include "fighter/PlayerAtkComboState.h"
#include "fighter/PlayerBlockState.h"
#include "fighter/PlayerChargeEnergyState.h"
#include "fighter/PlayerCounterState.h"
#include "fighter/PlayerDashState.h"
#include "fighter/PlayerMoveState.h"
#include "fighter/PlayerNormalMoveState.h"
#include "fighter/PlayerSuperMoveState.h"
#include "fighter/PlayerUltimateMoveState.h"

void PlayerIdleState::CheckNextState() {
    const InputManager& in = input();
    PlayerControl* c = player();
    if (in.blockHold) return Go(c->blockState);
    if (in.charge) return Go(c->chargeEnergyState);
    if (in.ki) {
        if (c->normalMoveState->CanEnterState()) Go(c->normalMoveState);
        return;
    }
    if (in.attack) return Go(c->atkComboState[0]);
    if (in.moveX != 0 || in.moveY != 0) return Go(c->moveState);
    if (in.teleport && c->dashState->CanEnterState()) Go(c->dashState);
}
