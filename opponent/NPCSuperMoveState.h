// The dashing strong attack; after a connected strike the AI follows up or stops.
#pragma once
#include "fighter/states/SpecialMoveStates.h"
#include "opponent/NpcControl.h"

class NPCSuperMoveState : public SuperMoveStateBase {
public:
    explicit NPCSuperMoveState(NpcControl* parent) : SuperMoveStateBase(parent) {}
    const char* ClassName() const override { return "NPCSuperMoveState"; }
    void CheckNextState() override {
        AIControl* ai = static_cast<NpcControl*>(owner_)->aiControl;
        if (hitOpponent) {
            if (stateTime > stateData.endAtkTime) ai->StrongAtkThinking();
        } else if (stateTime > stateData.endMoveTime) {
            ai->EndCurrentTask();
        }
    }
};
