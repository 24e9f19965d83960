// Makes a pooled one-shot effect play its sound when taken from the pool and go back to the pool
// once both its lifetime and its clip are over.
#pragma once
#include "platform/Audio.h"
#include "platform/Object.h"

class AutoPlayAudio : public sky::Component {
public:
    sky::AudioSource* source = nullptr;
    float lifeTime = 1;
    // Set by the battle while its sounds are off: pooled effects then stay silent.
    static inline bool muted = false;

    void Reflect(sky::Fields& f) override;
    void Awake() override;
    void OnSpawned() override;
};
