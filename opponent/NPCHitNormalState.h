// Reeling from a normal or broken hit; the hit cancels the AI's intention and pending action.
#pragma once
#include "fighter/states/ReactionStates.h"
#include "opponent/NpcControl.h"

class NPCHitNormalState : public HitNormalStateBase {
public:
    explicit NPCHitNormalState(NpcControl* parent) : HitNormalStateBase(parent) {}
    const char* ClassName() const override { return "NPCHitNormalState"; }
    void EnterState() override {
        HitNormalStateBase::EnterState();
        static_cast<NpcControl*>(_parent)->aiControl->ForceStopTask();
    }
    void CheckNextState() override {
        if (_parent->isDead()) return Go(_parent->states.dead);
        if (_runStateTime > hitData.stunTime) static_cast<NpcControl*>(_parent)->aiControl->EndCurrentTask();
    }
};
