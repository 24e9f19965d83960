// The teleport dash attack; the AI may chain another one or turn to the ultimate move.
#pragma once
#include "fighter/states/LocomotionStates.h"
#include "opponent/NpcControl.h"

class NPCDashState : public DashStateBase {
public:
    explicit NPCDashState(NpcControl* parent) : DashStateBase(parent) {}
    const char* ClassName() const override { return "NPCDashState"; }
    // A new dash in place, paying its energy cost again.
    void ResetDash() { ChainDash(); }
    void CheckNextState() override {
        AIControl* ai = static_cast<NpcControl*>(owner_)->aiControl;
        if (stateTime > stateData.endTime)
            ai->EndCurrentTask();
        else if (stateTime > stateData.changeTime)
            ai->DashAtkThinking();
    }
};
