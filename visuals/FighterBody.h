// What a fighter's visuals ask of the fighter they dress: the energy colour of its current power
// level, and to take the hit record the blow of an attack animation deals (which animation deals
// which blow is a rule of the fight, kept by the fighter). The fighter implements it.
#pragma once
#include <optional>
#include <string_view>

#include "platform/Math.h"

class FighterBody {
public:
    virtual ~FighterBody() = default;
    // The current level's energy colour; none before the levels are loaded.
    virtual std::optional<sky::Color> KiColor() const = 0;
    // Arms the blow the attack animation deals; false for an animation that deals no melee hit.
    virtual bool TakeHitOfAnimation(std::string_view animation) = 0;
};
