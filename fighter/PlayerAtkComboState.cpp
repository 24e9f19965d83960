#include "fighter/PlayerAtkComboState.h"

#include "fighter/PlayerBlockState.h"
#include "fighter/PlayerChargeEnergyState.h"
#include "fighter/PlayerCounterState.h"
#include "fighter/PlayerDashState.h"
#include "fighter/PlayerIdleState.h"
#include "fighter/PlayerMoveState.h"
#include "fighter/PlayerNormalMoveState.h"
#include "fighter/PlayerSuperMoveState.h"
#include "fighter/PlayerUltimateMoveState.h"

void PlayerAtkComboState::CheckNextState() {
    const InputManager& in = input();
    PlayerControl* c = player();
    if (_runStateTime > stateData.endTime) {
        Go(in.moveX == 0 && in.moveY == 0 ? static_cast<BasicState*>(c->idleState) : c->moveState);
        return;
    }
    if (_runStateTime <= stateData.changeTime) return;
    if (_comboIndex < 3) {
        if (in.attack) Go(c->atkComboState[size_t(_comboIndex + 1)]);
        return;
    }
    if (in.blockHold) return Go(c->blockState);
    if (in.charge) return Go(c->chargeEnergyState);
    if (in.ki && c->normalMoveState->CanEnterState()) Go(c->normalMoveState);
}
