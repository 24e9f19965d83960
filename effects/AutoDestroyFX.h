// Returns a pooled effect to its pool a fixed time after it was taken out (sparks, flashes).
#pragma once
#include "platform/Object.h"

class AutoDestroyFX : public sky::Component {
public:
    float lifeTime = 1; // seconds
    void Reflect(sky::Fields& f) override;
    void OnSpawned() override;
};
