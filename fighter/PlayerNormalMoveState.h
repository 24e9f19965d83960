// The energy blast, thrown from alternating hands.
#pragma once
#include "fighter/PlayerControl.h"
#include "fighter/states/SpecialMoveStates.h"

class PlayerNormalMoveState : public NormalMoveStateBase {
public:
    explicit PlayerNormalMoveState(PlayerControl* parent) : NormalMoveStateBase(parent) {}
    const char* ClassName() const override { return "PlayerNormalMoveState"; }
};
