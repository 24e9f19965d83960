#include "effects/AutoDestroyFX.h"

#include "platform/Assets.h"
#include "platform/Fields.h"
#include "platform/Pool.h"

void AutoDestroyFX::Reflect(sky::Fields& f) {
    f("lifeTime", lifeTime);
}

void AutoDestroyFX::OnSpawned() {
    // The instance may be spawned under another parent (a fighter, a stage prop): the pool that
    // owns it is not necessarily above it.
    if (auto* pool = sky::SpawnPool::Of(node())) pool->Despawn(node(), lifeTime);
}

SKY_REGISTER_COMPONENT(AutoDestroyFX);
