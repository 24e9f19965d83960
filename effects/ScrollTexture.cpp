/*
 * Writes a horizontal offset taken from the game clock into the sprite renderer, repeating the
 * lookup each frame until the node has one.
 */
#include "effects/ScrollTexture.h"

#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Fields.h"

void ScrollTexture::Reflect(sky::Fields& f) {
    f("scrollSpeed", scrollSpeed);
}

void ScrollTexture::Update() {
    textureOffset = {static_cast<float>(sky::Time().time * scrollSpeed), 0};
    if (!spriteRenderer) spriteRenderer = GetComponent<sky::SpriteRenderer>();
    if (spriteRenderer) spriteRenderer->textureOffset = textureOffset;
}

SKY_REGISTER_COMPONENT(ScrollTexture);
