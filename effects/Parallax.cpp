/*
 * Takes the scroll offset from the game clock and hands it to the sprite renderer, repeating the
 * lookup each frame until one is found.
 */
#include "effects/Parallax.h"

#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Fields.h"

void Parallax::Reflect(sky::Fields& f) {
    f("speed", speed)("offset", offset);
}

void Parallax::Update() {
    offset.x = static_cast<float>(sky::Time().time * speed);
    if (!spriteRenderer) spriteRenderer = GetComponent<sky::SpriteRenderer>();
    if (spriteRenderer) spriteRenderer->textureOffset = offset;
}

SKY_REGISTER_COMPONENT(Parallax);
