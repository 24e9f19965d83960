// Drifts its node along a fixed direction at a fixed speed (floating debris, rising sparks).
#pragma once
#include "platform/Object.h"

class AutoMoveFX : public sky::Component {
public:
    sky::Vec3 moveDirection{};
    float speed = 0; // units per second
    void Reflect(sky::Fields& f) override;
    void Update() override;
};
