// The fight's actions, listed once (FightActions.cpp gives them to the bindings at start-up): the
// buttons by the names Input, the bindings, scripts and recordings use, with their bit in a
// FighterInput and the key and pad button they start on. The beam struggle's push ("SCREEN_TAP")
// and the movement directions are in the bindings' list too; they have no bit of their own here.
#pragma once
#include "fighter/FighterInput.h"

struct FightButtonAction {
    const char* name;
    FightButton bit;
    const char* defaultKey;
    const char* defaultPad;
};

inline constexpr FightButtonAction kFightButtons[] = {
    {"ATK", kButtonAttack, "J", "a"},        {"KI", kButtonKi, "K", "x"},
    {"TELEPORT", kButtonTeleport, "L", "b"}, {"BLOCK", kButtonBlock, "U", "rightshoulder"},
    {"CHARGE", kButtonCharge, "I", "y"},
};
