#include "fighter/PlayerUltimateMoveState.h"

#include "fighter/FightHost.h"
#include "platform/Haptics.h"

namespace {
void ShowPushButton(bool on) {
    FightHost::Current().ShowStrugglePush(on);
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
