// Knocked flying by a hard hit.
#pragma once
#include "fighter/PlayerControl.h"
#include "fighter/states/ReactionStates.h"

// Takes its behaviour from HitHardStateBase, with no control checks here; adds the parent type and
// class name.
class PlayerHitHardState : public HitHardStateBase {
public:
    explicit PlayerHitHardState(PlayerControl* parent) : HitHardStateBase(parent) {}
    const char* ClassName() const override { return "PlayerHitHardState"; }
};
