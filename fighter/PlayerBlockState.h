// Blocking for as long as "BLOCK" is held.
#pragma once
#include "fighter/PlayerControl.h"
#include "fighter/states/LocomotionStates.h"

class PlayerBlockState : public BlockStateBase {
public:
    explicit PlayerBlockState(PlayerControl* parent) : BlockStateBase(parent) {}
    const char* ClassName() const override { return "PlayerBlockState"; }
    void CheckNextState() override;

private:
    // The cast holds because the constructor accepts only a PlayerControl as parent. Its
    // `inputCtr` must be set before CheckNextState runs, since input() dereferences it without a
    // test.
    PlayerControl* player() const { return static_cast<PlayerControl*>(_parent); }
    const InputManager& input() const { return *player()->inputCtr; }
};
