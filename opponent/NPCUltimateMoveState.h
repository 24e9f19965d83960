// The ultimate beam; in a beam struggle the opponent pushes every few frames, faster on a harder
// difficulty (AIControl::StrugglePushFrames).
#pragma once
#include "fighter/states/SpecialMoveStates.h"
#include "opponent/NpcControl.h"

class NPCUltimateMoveState : public UltimateMoveStateBase {
public:
    explicit NPCUltimateMoveState(NpcControl* parent) : UltimateMoveStateBase(parent) {}
    // Frames until the next push; kept across stays so a new struggle may push at once.
    int pushFramesLeft = 0;
    const char* ClassName() const override { return "NPCUltimateMoveState"; }
    void Persist(sky::StateArchive& ar) override {
        UltimateMoveStateBase::Persist(ar);
        ar(pushFramesLeft);
    }

protected:
    void StruggleStep() override;
    void OnExitExtras() override;
    void OnStruggleLost() override;
};
