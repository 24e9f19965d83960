// Scrolls a texture horizontally with game time (clouds, energy streams). The sprite renderer on
// the same node draws with `textureOffset` as the offset of its main texture.
#pragma once
#include "platform/Object.h"
#include "platform/SpriteRenderer.h"

class ScrollTexture : public sky::Component {
public:
    float scrollSpeed = 0.5f;
    sky::Vec2 textureOffset{0, 0};                 // offset of the "_MainTex" texture
    sky::SpriteRenderer* spriteRenderer = nullptr; // found on the node when not given
    void Reflect(sky::Fields& f) override;
    void Update() override;
};
