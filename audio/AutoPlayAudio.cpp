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
}

void AutoPlayAudio::OnSpawned() {
    if (source && !muted) source->Play();
    float clipLength = (source && source->clip) ? source->clip->length : 0.0f;
    if (auto* pool = GetComponentInParent<sky::SpawnPool>())
        pool->Despawn(node(), std::max(lifeTime, clipLength));
}

SKY_REGISTER_COMPONENT(AutoPlayAudio);
