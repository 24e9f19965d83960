// Charging energy and transforming; launches the counter, super and ultimate moves.
#pragma once
#include "fighter/PlayerControl.h"
#include "fighter/states/AttackStates.h"

class PlayerChargeEnergyState : public ChargeEnergyStateBase {
public:
    explicit PlayerChargeEnergyState(PlayerControl* parent) : ChargeEnergyStateBase(parent) {}
    const char* ClassName() const override { return "PlayerChargeEnergyState"; }
};
