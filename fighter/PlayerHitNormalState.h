// Reeling from a normal or broken hit.
#pragma once
#include "fighter/PlayerControl.h"
#include "fighter/states/ReactionStates.h"

class PlayerHitNormalState : public HitNormalStateBase {
public:
    explicit PlayerHitNormalState(PlayerControl* parent) : HitNormalStateBase(parent) {}
    const char* ClassName() const override { return "PlayerHitNormalState"; }
};
