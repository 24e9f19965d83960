#include "audio/AutoPlayAudio.h"

#include <algorithm>

#include "platform/Assets.h"
#include "platform/Fields.h"
#include "platform/Pool.h"

void AutoPlayAudio::Reflect(sky::Fields& f) {
    f("lifeTime", lifeTime);
}

void AutoPlayAudio::Awake() {
    if (!source) source = GetComponent<sky::AudioSource>();
    if (source) source->spatial = true; // a hit is heard where it lands
}

void AutoPlayAudio::OnSpawned() {
    if (source && !muted) source->Play();
    float clipLength = (source && source->clip) ? source->clip->length : 0.0f;
    // Its pool, wherever the sound was placed (under a fighter, say).
    if (auto* pool = sky::SpawnPool::Of(node())) pool->Despawn(node(), std::max(lifeTime, clipLength));
}

SKY_REGISTER_COMPONENT(AutoPlayAudio);
