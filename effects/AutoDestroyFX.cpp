#include "effects/AutoDestroyFX.h"

#include "platform/Assets.h"
#include "platform/Fields.h"
#include "platform/Pool.h"

void AutoDestroyFX::Reflect(sky::Fields& f) {
    f("lifeTime", lifeTime);
}

void AutoDestroyFX::OnSpawned() {
    // The instance may be spawned under another parent, so search for the pool that owns it.
    for (sky::Node* n = node()->parent(); n; n = n->parent())
        if (auto* pool = n->GetComponent<sky::SpawnPool>(); pool && pool->IsSpawned(node())) {
            pool->Despawn(node(), lifeTime);
            return;
        }
    if (auto* pool = sky::SpawnPool::Get("InGameEffect"); pool && pool->IsSpawned(node()))
        pool->Despawn(node(), lifeTime);
}

SKY_REGISTER_COMPONENT(AutoDestroyFX);
