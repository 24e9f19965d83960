#include "opponent/NPCUltimateMoveState.h"

#include "fighter/FightHost.h"
#include "platform/Engine.h"

void NPCUltimateMoveState::StruggleStep() {
    if (_pushUltimateMoveSpd < 0) {
        _pushUltimateMoveSpd = sky::Rand().Range(0.0f, 0.4f);
        PushBeam();
    } else {
        _pushUltimateMoveSpd -= dt();
    }
}

void NPCUltimateMoveState::OnExitExtras() {
    static_cast<NpcControl*>(_parent)->aiControl->CompleteTask();
}

void NPCUltimateMoveState::OnStruggleLost() {
    // The push button may be showing for the player's own beam; a lost struggle hides it.
    FightHost::Current().ShowStrugglePush(false);
}
