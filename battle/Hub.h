// PROVISIONAL: owned by battle; replaced when the owner's version lands.
// One fighter's HUD panel: health bar and energy figure.
#pragma once
#include <algorithm>
#include <string>

#include "platform/Object.h"

class Hub : public sky::Component {
public:
    float hpRatio = 1;
    std::string kiText;
    void SetHp(float ratio) { hpRatio = std::clamp(ratio, 0.0f, 1.0f); }
    void SetKi(float value) { kiText = std::to_string(int(value)) + "%"; }
};
