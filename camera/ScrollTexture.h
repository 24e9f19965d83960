// Scrolls a texture horizontally with game time (clouds, energy streams). The drawing component on
// the same node reads `textureOffset` for its main texture.
#pragma once
#include "platform/Object.h"

class ScrollTexture : public sky::Component {
public:
    float scrollSpeed = 0.5f;
    sky::Vec2 textureOffset{0, 0}; // offset of the "_MainTex" texture
    void Reflect(sky::Fields& f) override;
    void Update() override;
};
