// Knocked flying by a hard hit; the hit cancels the AI's intention and pending action.
#pragma once
#include "fighter/states/ReactionStates.h"
#include "opponent/NpcControl.h"

class NPCHitHardState : public HitHardStateBase {
public:
    explicit NPCHitHardState(NpcControl* parent) : HitHardStateBase(parent) {}
    const char* ClassName() const override { return "NPCHitHardState"; }
    void EnterState() override {
        HitHardStateBase::EnterState();
        static_cast<NpcControl*>(owner_)->aiControl->ForceStopTask();
    }
    void CheckNextState() override {
        if (owner_->isDead()) return Go(owner_->states.dead);
        if (stateTime > hitData.stunTime) static_cast<NpcControl*>(owner_)->aiControl->EndCurrentTask();
    }
};
