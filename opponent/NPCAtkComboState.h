// One melee combo step; the AI is consulted once per step about what the step achieved.
#pragma once
#include "fighter/states/AttackStates.h"
#include "opponent/NpcControl.h"

class NPCAtkComboState : public AtkComboStateBase {
public:
    NPCAtkComboState(NpcControl* parent, int comboIndex) : AtkComboStateBase(parent, comboIndex) {}
    bool isAiThinking = false; // the AI has been consulted in this step
    const char* ClassName() const override { return "NPCAtkComboState"; }
    void EnterState() override {
        AtkComboStateBase::EnterState();
        isAiThinking = false;
    }
    void Persist(sky::StateArchive& ar) override {
        AtkComboStateBase::Persist(ar);
        ar(isAiThinking);
    }
    void CheckNextState() override {
        auto* npc = static_cast<NpcControl*>(owner_);
        // Out of time: back to idle with the intention kept, so the idle state pursues it again.
        if (stateTime > stateData.endTime) return Go(owner_->states.idle);
        if (stateTime > stateData.changeTime && !isAiThinking) {
            isAiThinking = true;
            npc->aiControl->AtkComboThinking(comboIndex, hitOpponent, hitBlocked);
        }
    }
};
