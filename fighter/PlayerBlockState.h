// Blocking for as long as "BLOCK" is held.
#pragma once
#include "fighter/PlayerControl.h"
#include "fighter/states/LocomotionStates.h"

class PlayerBlockState : public BlockStateBase {
public:
    explicit PlayerBlockState(PlayerControl* parent) : BlockStateBase(parent) {}
    const char* ClassName() const override { return "PlayerBlockState"; }
};
