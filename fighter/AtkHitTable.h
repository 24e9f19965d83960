// Which hit record an attack animation deals when its "Hit" event fires.
#pragma once
#include <string_view>

#include "foundation/HitData.h"

// False for an animation that deals no melee hit.
bool HitIndexForAnimation(std::string_view animation, HitDataIndexName& out);
