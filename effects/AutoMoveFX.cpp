/*
 * Moves by direction times speed times frame time; moveDirection is not normalised, so its length
 * scales the speed.
 */
#include "effects/AutoMoveFX.h"

#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Fields.h"

void AutoMoveFX::Reflect(sky::Fields& f) {
    f("moveDirection", moveDirection)("speed", speed);
}

void AutoMoveFX::Update() {
    node()->Translate(moveDirection * speed * sky::Time().deltaTime);
}

SKY_REGISTER_COMPONENT(AutoMoveFX);
