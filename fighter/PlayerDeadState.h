// The knock-out fall.
#pragma once
#include "fighter/PlayerControl.h"
#include "fighter/states/ReactionStates.h"

// Takes its behaviour from DeadStateBase, adding a PlayerControl parent and the class name.
class PlayerDeadState : public DeadStateBase {
public:
    explicit PlayerDeadState(PlayerControl* parent) : DeadStateBase(parent) {}
    const char* ClassName() const override { return "PlayerDeadState"; }
};
