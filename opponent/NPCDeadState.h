// The knock-out fall.
#pragma once
#include "fighter/states/ReactionStates.h"
#include "opponent/NpcControl.h"

// Adds only a class name to the shared fall and never consults the AI.
class NPCDeadState : public DeadStateBase {
public:
    explicit NPCDeadState(NpcControl* parent) : DeadStateBase(parent) {}
    const char* ClassName() const override { return "NPCDeadState"; }
};
