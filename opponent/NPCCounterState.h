// The counter stance; after a counter the AI follows up or stops.
#pragma once
#include "fighter/states/AttackStates.h"
#include "opponent/NpcControl.h"

class NPCCounterState : public CounterStateBase {
public:
    explicit NPCCounterState(NpcControl* parent) : CounterStateBase(parent) {}
    const char* ClassName() const override { return "NPCCounterState"; }
    void CheckNextState() override {
        AIControl* ai = static_cast<NpcControl*>(owner_)->aiControl;
        if (counterActive) {
            if (stateTime > stateData.counterTime) ai->CounterThinking();
        } else if (stateTime > stateData.endTime) {
            ai->EndCurrentTask();
        }
    }
};
