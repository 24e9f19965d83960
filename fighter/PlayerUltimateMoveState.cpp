/*
 * Turns screen input into beam pushes during a struggle and runs the rumble and push button around
 * the move. A tap pushes at once and restarts the hold count.
 */
#include "fighter/PlayerUltimateMoveState.h"

#include "fighter/FightHost.h"
#include "foundation/AccessOptions.h"
#include "platform/Haptics.h"

namespace {
void ShowPushButton(bool on) {
    FightHost::Current().ShowStrugglePush(on);
}
} // namespace

void PlayerUltimateMoveState::StruggleStep() {
    if (input().screenTab) {
        PushBeam();
        holdFrames_ = 0;
        return;
    }
    // Holding instead of tapping: a push every few frames, the pace of a quick tapper.
    if (!AccessOptions::Current().holdToPush || !input().screenHold) {
        // Letting go drops the partial count, so the next hold waits a full interval.
        holdFrames_ = 0;
        return;
    }
    if (++holdFrames_ >= AccessOptions::kHoldPushInterval) {
        PushBeam();
        holdFrames_ = 0;
    }
}

void PlayerUltimateMoveState::OnEnterExtras() {
    if (PlayerControl::VibrateOn()) sky::Haptics::Vibrate(kRumbleSeconds, kRumbleAmplitude);
}

void PlayerUltimateMoveState::OnExitExtras() {
    // Cancelled whatever the vibration setting, since it may have changed during the move.
    sky::Haptics::Cancel();
}

void PlayerUltimateMoveState::OnStruggleBegun() {
    ShowPushButton(true);
}
void PlayerUltimateMoveState::OnStruggleLost() {
    ShowPushButton(false);
}
