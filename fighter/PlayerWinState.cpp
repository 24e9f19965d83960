#include "fighter/PlayerWinState.h"

#include "fighter/FightHost.h"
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

void PlayerWinState::RecordOutcome() {
    FightHost::Current().RecordPlayerWin(_parent->HP());
}
