// The opponent's victory pose; records that the player lost.
#pragma once
#include "fighter/FightHost.h"
#include "fighter/states/ReactionStates.h"
#include "opponent/NpcControl.h"

class NPCWinState : public WinStateBase {
public:
    explicit NPCWinState(NpcControl* parent) : WinStateBase(parent) {}
    const char* ClassName() const override { return "NPCWinState"; }

protected:
    void RecordOutcome() override { FightHost::Current().RecordPlayerLoss(); }
};
