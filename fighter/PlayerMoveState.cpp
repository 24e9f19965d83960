#include "fighter/PlayerMoveState.h"

#include "fighter/PlayerAtkComboState.h"
#include "fighter/PlayerBlockState.h"
#include "fighter/PlayerChargeEnergyState.h"
#include "fighter/PlayerCounterState.h"
#include "fighter/PlayerDashState.h"
#include "fighter/PlayerIdleState.h"
#include "fighter/PlayerNormalMoveState.h"
#include "fighter/PlayerSuperMoveState.h"
#include "fighter/PlayerUltimateMoveState.h"

sky::Vec2 PlayerMoveState::MoveDirection() const {
    return {input().moveX, input().moveY};
}

void PlayerMoveState::CheckNextState() {
    const InputManager& in = input();
    PlayerControl* c = player();
    if (in.blockHold) return Go(c->blockState);
    if (in.charge) return Go(c->chargeEnergyState);
    if (in.ki) {
        if (c->normalMoveState->CanEnterState()) Go(c->normalMoveState);
        return;
    }
    if (in.attack) return Go(c->atkComboState[0]);
    if (in.teleport) {
        if (c->dashState->CanEnterState()) Go(c->dashState);
        return;
    }
    if (in.moveX == 0 && in.moveY == 0) Go(c->idleState);
}
