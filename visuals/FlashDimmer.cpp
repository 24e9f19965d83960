/*
 * Scales the alpha of the sprites and particle emitters in an effect's node tree. Apply attaches
 * the component if the instance has none, has it record the current colours, then sets the
 * brightness from the access options. Later calls reuse that first record, so dimming does not
 * build up.
 */
#include "visuals/FlashDimmer.h"

#include "foundation/AccessOptions.h"
#include "platform/Assets.h"
#include "platform/ParticleEmitter.h"
#include "platform/SpriteRenderer.h"

SKY_REGISTER_COMPONENT(FlashDimmer);

// The match is a case-sensitive substring search: "HitSpark2" counts as a flash, "hitspark2" does
// not.
bool FlashDimmer::IsFlash(const std::string& objectTemplate) {
    return objectTemplate.find("Spark") != std::string::npos ||
           objectTemplate.find("Muzzle") != std::string::npos;
}

void FlashDimmer::Apply(sky::Node* instance) {
    if (!instance) return;
    auto* d = instance->GetComponent<FlashDimmer>();
    if (!d) d = instance->AddComponent<FlashDimmer>();
    d->Remember();
    d->Set(AccessOptions::Current().reducedFlashes ? AccessOptions::kDimmedSparks : 1.0f);
}

void FlashDimmer::Remember() {
    // The tree is walked once per instance, so parts added to it afterwards are not recorded and
    // keep their own brightness.
    if (remembered_) return;
    remembered_ = true;
    RememberTree(node());
}

// Straight into the list (no list of parts per type is made on the way).
void FlashDimmer::RememberTree(sky::Node* n) {
    for (auto& c : n->components()) {
        if (c->IsDestroyed()) continue;
        if (auto* s = dynamic_cast<sky::SpriteRenderer*>(c.get()))
            saved_.push_back({s, s->color, s->color2});
        else if (auto* p = dynamic_cast<sky::ParticleEmitter*>(c.get()))
            saved_.push_back({p, p->colorStart, p->colorEnd});
    }
    for (sky::Node* ch : n->children())
        RememberTree(ch);
}

void FlashDimmer::Set(float brightness) {
    // Works from the recorded colours, not the current ones: alpha 0.8 at brightness 0.5 gives 0.4
    // on every call, and brightness 1 brings back 0.8.
    for (Saved& s : saved_) {
        if (auto* sr = dynamic_cast<sky::SpriteRenderer*>(s.c)) {
            sr->color = s.a.WithAlpha(s.a.a * brightness);
            sr->color2 = s.b.WithAlpha(s.b.a * brightness);
        } else if (auto* pe = dynamic_cast<sky::ParticleEmitter*>(s.c)) {
            pe->colorStart = s.a.WithAlpha(s.a.a * brightness);
            pe->colorEnd = s.b.WithAlpha(s.b.a * brightness);
        }
    }
}
