// Spins its node about the vertical axis at 100 degrees per second (menu and stage props).
#pragma once
#include "platform/Object.h"

class Rotate : public sky::Component {
public:
    sky::Vec3 angle{}; // current rotation angles, degrees
    void Reflect(sky::Fields& f) override;
    void Start() override;
    void Update() override;
};
