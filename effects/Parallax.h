// Scrolls a stage layer's texture sideways with game time; layers at different speeds give depth.
// The sprite renderer on the same node draws with `offset` as its texture offset.
#pragma once
#include "platform/Object.h"
#include "platform/SpriteRenderer.h"

class Parallax : public sky::Component {
public:
    float speed = 0.5f;
    sky::Vec2 offset{0, 0};
    sky::SpriteRenderer* spriteRenderer = nullptr; // found on the node when not given
    void Reflect(sky::Fields& f) override;
    void Update() override;
};
