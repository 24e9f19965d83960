// The energy blast; at its end the AI may fire again from the other hand.
#pragma once
#include "fighter/states/SpecialMoveStates.h"
#include "opponent/NpcControl.h"

class NPCNormalMoveState : public NormalMoveStateBase {
public:
    explicit NPCNormalMoveState(NpcControl* parent) : NormalMoveStateBase(parent) {}
    const char* ClassName() const override { return "NPCNormalMoveState"; }
    // Fires again in place from the other hand, paying the cost again.
    void ResetMove() {
        isLeftHand = !isLeftHand;
        EnterState();
        owner_->ReportReload(this);
    }
    void CheckNextState() override {
        if (stateTime > stateData.endTime) static_cast<NpcControl*>(owner_)->aiControl->NormalMoveThinking();
    }
};
