#include "fighter/PlayerChargeEnergyState.h"

#include "fighter/PlayerAtkComboState.h"
#include "fighter/PlayerBlockState.h"
#include "fighter/PlayerCounterState.h"
#include "fighter/PlayerDashState.h"
#include "fighter/PlayerIdleState.h"
#include "fighter/PlayerMoveState.h"
#include "fighter/PlayerNormalMoveState.h"
#include "fighter/PlayerSuperMoveState.h"
#include "fighter/PlayerUltimateMoveState.h"

void PlayerChargeEnergyState::CheckNextState() {
    const InputManager& in = input();
    PlayerControl* c = player();
    if (in.blockPress) return Go(c->counterState);
    if (in.ki) {
        if (c->ultimateMoveState->CanEnterState()) Go(c->ultimateMoveState);
        return;
    }
    if (in.attack) return Go(c->superMoveState);
    if (!in.charge && (waitTime < 0 || isMaxKi)) Go(c->idleState);
}
