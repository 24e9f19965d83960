/*
 * Turns the node on from the angles it has at Start, which replace any loaded angle; x and z stay
 * unchanged.
 */
#include "effects/Rotate.h"

#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Fields.h"

void Rotate::Reflect(sky::Fields& f) {
    f("angle", angle);
}

void Rotate::Start() {
    angle = node()->localEulerAngles();
}

void Rotate::Update() {
    angle.y += 100 * sky::Time().deltaTime;
    node()->setLocalEulerAngles(angle);
}

SKY_REGISTER_COMPONENT(Rotate);
