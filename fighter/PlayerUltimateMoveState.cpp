#include "fighter/PlayerUltimateMoveState.h"

#include "fighter/FightHost.h"
#include "foundation/AccessOptions.h"
#include "platform/Backend.h"

namespace {
void ShowPushButton(bool on) {
    FightHost::Current().ShowStrugglePush(on);
}
sky::HapticsBackend* Haptics() {
    auto* e = sky::Engine::Current();
    return e && e->backend() ? &e->backend()->haptics() : nullptr;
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
        holdFrames_ = 0;
        return;
    }
    if (++holdFrames_ >= AccessOptions::kHoldPushInterval) {
        PushBeam();
        holdFrames_ = 0;
    }
}

void PlayerUltimateMoveState::OnEnterExtras() {
    if (PlayerControl::VibrateOn())
        if (auto* h = Haptics()) h->Vibrate(10000 / 1000.0f);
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
