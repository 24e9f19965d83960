// What a fighter's visuals ask of the fighter they dress: the energy colour of its current power
// level, and which hit record the blow of an attack animation deals. The fighter implements it.
#pragma once
#include <optional>

#include "foundation/HitData.h"
#include "platform/Math.h"

class FighterBody {
public:
    virtual ~FighterBody() = default;
    // The current level's energy colour; none before the levels are loaded.
    virtual std::optional<sky::Color> KiColor() const = 0;
    virtual void SetHitDataIndex(HitDataIndexName index) = 0;
};
