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
        static_cast<NpcControl*>(_parent)->aiControl->ForceStopTask();
    }
    void CheckNextState() override {
        if (_parent->isDead()) return Go(_parent->states.dead);
        if (_runStateTime > hitData.stunTime) static_cast<NpcControl*>(_parent)->aiControl->EndCurrentTask();
    }
};
