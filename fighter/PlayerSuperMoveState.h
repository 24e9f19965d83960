// The dashing strong attack.
#pragma once
#include "fighter/PlayerControl.h"
#include "fighter/states/SpecialMoveStates.h"

// Takes its behaviour from SuperMoveStateBase; the player's charge state enters it on attack.
class PlayerSuperMoveState : public SuperMoveStateBase {
public:
    explicit PlayerSuperMoveState(PlayerControl* parent) : SuperMoveStateBase(parent) {}
    const char* ClassName() const override { return "PlayerSuperMoveState"; }
};
