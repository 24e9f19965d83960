/*
 * Requests only set a time and a strength. Update spends them: each frame it moves the node to a
 * fresh random offset from the rest position, and once the time has run out it puts the node back
 * exactly.
 */
#include "camera/CameraShake.h"

#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Fields.h"

void CameraShake::Shake() {
    shakeDuration = 0.3f;
    shakeAmount = maxShakeAmount;
}

void CameraShake::ShakeShort() {
    shakeAmount = maxShakeAmount * 0.5f;
    shakeDuration = 0.15f;
}

void CameraShake::Reflect(sky::Fields& f) {
    f("shakeDuration", shakeDuration)("shakeAmount", shakeAmount)("maxShakeAmount", maxShakeAmount);
}

void CameraShake::Awake() {
    camTransform = node();
}

void CameraShake::OnEnable() {
    if (!camTransform) camTransform = node();
    originalPos = camTransform->localPosition();
}

void CameraShake::Update() {
    const sky::TimeState& t = sky::Time();
    // A paused game freezes the shake where it is: it neither advances nor settles.
    if (t.timeScale == 0) return;
    if (shakeDuration > 0) {
        camTransform->setLocalPosition(originalPos + sky::EffectsRand().insideUnitSphere() * shakeAmount);
        camTransform->setLocalEulerAngles({0, 0, sky::EffectsRand().Range(0.0f, 1.0f) * shakeAmount});
        shakeDuration -= t.deltaTime;
        // Strength falls by 2 per second whatever it started at. With the default maximum, a full
        // shake goes from 0.7 to about 0.1 in 0.3 s.
        shakeAmount -= 2 * t.deltaTime;
    } else {
        shakeDuration = 0;
        camTransform->setLocalPosition(originalPos);
        camTransform->setLocalEulerAngles({0, 0, 0});
    }
}

SKY_REGISTER_COMPONENT(CameraShake);
