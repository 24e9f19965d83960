#include "fighter/PlayerUltimateMoveState.h"

#include "battle/InGameGUI.h"
#include "fighter/PlayerAtkComboState.h"
#include "fighter/PlayerBlockState.h"
#include "fighter/PlayerChargeEnergyState.h"
#include "fighter/PlayerCounterState.h"
#include "fighter/PlayerDashState.h"
#include "fighter/PlayerIdleState.h"
#include "fighter/PlayerMoveState.h"
#include "fighter/PlayerNormalMoveState.h"
#include "fighter/PlayerSuperMoveState.h"
#include "platform/Haptics.h"

namespace {
void ShowPushButton(bool on) {
    if (auto* gui = ExistingManager<InGameGUI>(); gui && gui->pushBtn) gui->pushBtn->SetActive(on);
}
} // namespace

void PlayerUltimateMoveState::StruggleStep() {
    if (input().screenTab) PushBeam();
}

void PlayerUltimateMoveState::OnEnterExtras() {
    if (PlayerControl::VibrateOn()) sky::Haptics::Vibrate(10000 / 1000.0f);
}

void PlayerUltimateMoveState::OnExitExtras() {
    sky::Haptics::Cancel();
}

void PlayerUltimateMoveState::OnStruggleBegun() {
    ShowPushButton(true);
}
void PlayerUltimateMoveState::OnStruggleLost() {
    ShowPushButton(false);
}
