// Blocking for a time the AI sets; each blocked hit lets the AI extend the block or strike back.
#pragma once
#include <algorithm>

#include "fighter/states/LocomotionStates.h"
#include "opponent/NpcControl.h"

class NPCBlockState : public BlockStateBase {
public:
    explicit NPCBlockState(NpcControl* parent) : BlockStateBase(parent) {}
    float blockTime = 0; // seconds of blocking left
    const char* ClassName() const override { return "NPCBlockState"; }
    // Raises the remaining time; never shortens it.
    void SetBlockTime(float time) { blockTime = std::max(blockTime, time); }
    void ExecuteState() override { blockTime -= dt(); }
    void Persist(sky::StateArchive& ar) override { ar(blockTime); }
    void ReloadState(const ReloadStateParam* reloadData) override {
        BlockStateBase::ReloadState(reloadData);
        static_cast<NpcControl*>(owner_)->aiControl->BlockStateThinking();
    }
    void CheckNextState() override {
        if (blockTime < 0) static_cast<NpcControl*>(owner_)->aiControl->EndCurrentTask();
    }
};
