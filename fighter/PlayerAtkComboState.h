// One melee combo step; "ATK" after the step's change time continues the combo.
#pragma once
#include "fighter/PlayerControl.h"
#include "fighter/states/AttackStates.h"

class PlayerAtkComboState : public AtkComboStateBase {
public:
    PlayerAtkComboState(PlayerControl* parent, int comboIndex) : AtkComboStateBase(parent, comboIndex) {}
    const char* ClassName() const override { return "PlayerAtkComboState"; }
};
