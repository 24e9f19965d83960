// Jitters the battle camera around its rest position: a full shake when a charge begins, a short
// half-strength one on directed hits and beam launches. Sits on the camera node below the rig.
#pragma once
#include "platform/Object.h"

class CameraShake : public sky::Component {
public:
    sky::Node* camTransform = nullptr;
    float shakeDuration = 0; // seconds left
    float shakeAmount = 0;   // current strength in world units
    float maxShakeAmount = 0.7f;
    sky::Vec3 originalPos{}; // rest position in the rig's frame

    // A new request overwrites a running shake.
    void Shake();      // 0.3 s at full strength
    void ShakeShort(); // 0.15 s at half strength

    void Reflect(sky::Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;
};
