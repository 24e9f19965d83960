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
#include "platform/Backend.h"

namespace {
void ShowPushButton(bool on) {
    if (auto* gui = ExistingManager<InGameGUI>(); gui && gui->pushBtn) gui->pushBtn->SetActive(on);
}
sky::HapticsBackend* Haptics() {
    auto* e = sky::Engine::Current();
    return e && e->backend() ? &e->backend()->haptics() : nullptr;
}
} // namespace

void PlayerUltimateMoveState::StruggleStep() {
    if (input().screenTab) PushBeam();
}

void PlayerUltimateMoveState::OnEnterExtras() {
    if (PlayerControl::VibrateOn())
        if (auto* h = Haptics()) h->Vibrate(kRumbleSeconds, kRumbleAmplitude);
}

void PlayerUltimateMoveState::OnExitExtras() {
    if (auto* h = Haptics()) h->Cancel();
}

void PlayerUltimateMoveState::OnStruggleBegun() {
    ShowPushButton(true);
}
void PlayerUltimateMoveState::OnStruggleLost() {
    ShowPushButton(false);
}
