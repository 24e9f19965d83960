/*
 * Takes the offset from the game clock itself, not by adding frame steps, so no drift builds up.
 */
#include "camera/Parallax.h"

#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Fields.h"

void Parallax::Reflect(sky::Fields& f) {
    f("speed", speed)("offset", offset);
}

void Parallax::Update() {
    offset.x = static_cast<float>(sky::Time().time * speed);
}

SKY_REGISTER_COMPONENT(Parallax);
