// Scrolls a stage layer's texture sideways with game time; layers at different speeds give depth.
// The layer's drawing component reads `offset` as its texture offset.
#pragma once
#include "platform/Object.h"

class Parallax : public sky::Component {
public:
    float speed = 0.5f;
    sky::Vec2 offset{0, 0};
    void Reflect(sky::Fields& f) override;
    void Update() override;
};
