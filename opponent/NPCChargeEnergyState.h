// Charging energy (and transforming); the AI decides every frame whether to stop or react.
#pragma once
#include "fighter/states/AttackStates.h"
#include "opponent/NpcControl.h"

class NPCChargeEnergyState : public ChargeEnergyStateBase {
public:
    explicit NPCChargeEnergyState(NpcControl* parent) : ChargeEnergyStateBase(parent) {}
    const char* ClassName() const override { return "NPCChargeEnergyState"; }
    void CheckNextState() override {
        static_cast<NpcControl*>(owner_)->aiControl->ChargeEnergyStateThinking(isMaxKi);
    }
};
