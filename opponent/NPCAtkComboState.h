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
        auto* npc = static_cast<NpcControl*>(_parent);
        // Out of time: back to idle with the intention kept, so the idle state pursues it again.
        if (_runStateTime > stateData.endTime) return Go(_parent->states.idle);
        if (_runStateTime > stateData.changeTime && !isAiThinking) {
            isAiThinking = true;
            npc->aiControl->AtkComboThinking(_comboIndex, _isHitOP, _isHitBlock);
        }
    }
};
