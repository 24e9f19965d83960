// Standing idle; the AI picks or pursues an intention every frame.
#pragma once
#include "fighter/states/LocomotionStates.h"
#include "opponent/NpcControl.h"

class NPCIdleState : public IdleStateBase {
public:
    explicit NPCIdleState(NpcControl* parent) : IdleStateBase(parent) {}
    const char* ClassName() const override { return "NPCIdleState"; }
    void CheckNextState() override { static_cast<NpcControl*>(owner_)->aiControl->IdleStateThinking(); }
};
