#include "opponent/NPCUltimateMoveState.h"

#include "fighter/FightHost.h"
#include "platform/Engine.h"

void NPCUltimateMoveState::StruggleStep() {
    if (--pushFramesLeft > 0) return;
    AIControl* ai = static_cast<NpcControl*>(owner_)->aiControl;
    pushFramesLeft = ai->DrawIn(AIControl::StrugglePushFrames(ai->aiParam.diffcult));
    PushBeam();
}

void NPCUltimateMoveState::OnExitExtras() {
    static_cast<NpcControl*>(owner_)->aiControl->CompleteTask();
}

void NPCUltimateMoveState::OnStruggleLost() {
    // The push button may be showing for the player's own beam; a lost struggle hides it.
    FightHost::Current().ShowStrugglePush(false);
}
