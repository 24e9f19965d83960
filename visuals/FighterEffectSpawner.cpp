/*
 * Spawns a fighter's effects and keeps track of the auras that must be taken back. Init has to run
 * first: it finds the body nodes, gets or creates the shared pool and preloads the templates.
 * One-shot effects are spawned, placed and then left alone, while charge and transformation auras
 * go into objectSpawn, which the hide calls empty. The lasting super aura bypasses both the pool
 * and that list. World positions for item offsets come from moving one helper node, effectPoint.
 */
#include "visuals/FighterEffectSpawner.h"

#include "visuals/FighterBody.h"
#include "visuals/FlashDimmer.h"

#include "audio/AudioHandle.h"
#include "platform/Assets.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/ParticleEmitter.h"
#include "platform/Skeleton.h"
#include "platform/SpriteRenderer.h"

namespace {
constexpr const char* kEffectPoolName = "InGameEffect";
}

// A missing template name reads as empty, which later makes registering and spawning do nothing. A
// missing offset leaves the item's value as it was.
void from_json(const nlohmann::json& j, FighterEffectItem& e) {
    e.objectTemplate = j.value("objectTemplate", std::string());
    if (j.contains("offset")) sky::from_json(j.at("offset"), e.offset);
}

void FighterEffectSpawner::Reflect(sky::Fields& f) {
    f("ghostTemplate", ghostTemplate)("auraEffect", auraEffect)("chargeKiGround1Effect",
                                                                chargeKiGround1Effect);
    f("chargeKiGround2Effect", chargeKiGround2Effect)("transformAuraEffect", transformAuraEffect);
    f("superAuraFx", superAuraFx)("jumpFX", jumpFX)("moveFX", moveFX)("smokeFX", smokeFX);
    f("groundSmash", groundSmash)("blockFx", blockFx)("effectScaleSize", effectScaleSize);
}

void FighterEffectSpawner::Init() {
    objectSpawn.clear();
    audioHandle = GetComponent<AudioHandle>();
    // The body is the first child when there is one, otherwise the fighter's own node.
    ownNode = node()->childCount() > 0 ? node()->GetChild(0) : node();
    spriteNode = ownNode->Find("SPRITE");
    // Created only when not yet set, so a repeated Init reuses the node. The reset below clears
    // the offset left by the last placement.
    if (!effectPoint) effectPoint = ownNode->CreateChild("SpamEffPoint");
    effectPoint->setLocalPosition({0, 0, 0});
    effectPoint->setLocalScale({1, 1, 1});
    effectPool = sky::SpawnPool::Get(kEffectPoolName);
    if (!effectPool) {
        // A fighter shown outside a battle (previews, tests) still gets its effects.
        effectPool = sky::SpawnPool::Create(kEffectPoolName);
    }
    // Ten ghosts are preloaded but one of each other effect. superAuraFx is not in the list
    // because it is instantiated directly, not taken from the pool.
    RegisterEffect(ghostTemplate, 10, 10);
    for (const FighterEffectItem* item :
         {&auraEffect, &transformAuraEffect, &chargeKiGround1Effect, &chargeKiGround2Effect, &jumpFX,
          &smokeFX, &moveFX, &groundSmash, &blockFx})
        RegisterEffect(item->objectTemplate, 1, 1);
}

void FighterEffectSpawner::RegisterEffect(const std::string& objectTemplate, int preloadAmount,
                                          int limitAmount) {
    (void)limitAmount; // sub-pools grow on demand
    if (objectTemplate.empty() || !effectPool) return;
    // Each template is preloaded once per spawner, with the amount of its first registration: a
    // name registered with 10 and then with 1 stays at 10. A failed preload is remembered too, so
    // its error is not repeated.
    if (!registered_.insert(objectTemplate).second) return;
    if (!effectPool->Preload(objectTemplate, preloadAmount))
        sky::Log::Errorf("Effect template could not be loaded: {}", objectTemplate);
}

sky::Node* FighterEffectSpawner::SpawnEffect(const std::string& objectTemplate) {
    if (objectTemplate.empty() || !effectPool) return nullptr;
    sky::Node* fx = effectPool->Spawn(objectTemplate);
    if (fx && FlashDimmer::IsFlash(objectTemplate)) FlashDimmer::Apply(fx);
    return fx;
}

void FighterEffectSpawner::Persist(sky::StateArchive& ar) {
    sky::SpawnPool::PersistInstances(effectPool, ar, objectSpawn);
    ar(superAuras_);
}

void FighterEffectSpawner::DespawnEffect(sky::Node* instance) {
    // The IsSpawned check lets a list hold an instance that has already gone back to the pool.
    if (instance && effectPool && effectPool->IsSpawned(instance)) effectPool->Despawn(instance);
}

// The list keeps its pointers; callers clear it afterwards so that no returned instance is
// despawned again later.
void FighterEffectSpawner::DespawnEffects(std::vector<sky::Node*>& list) {
    for (sky::Node* n : list)
        DespawnEffect(n);
}

// Sets the offset locally and reads the world position back, so the transforms of the parent nodes
// are applied. effectPoint stays there until the next call.
sky::Vec3 FighterEffectSpawner::CalculateSpawnPosition(sky::Vec3 offset) {
    effectPoint->setLocalPosition(offset);
    return effectPoint->position();
}

namespace {
// The template's alpha shapes the glow (faint shells, bright streaks); the tint only sets the hue.
sky::Color Hue(sky::Color from, sky::Color hue) {
    // With a template alpha of 0.2 and a tint alpha of 1, the result keeps 0.2.
    return {hue.r, hue.g, hue.b, from.a};
}
// A node named "Core" is the white-hot centre of a glow and keeps its own colour.
bool KeepsOwnColour(const sky::Component* c) {
    return c->node()->name() == "Core";
}

// Walks the tree in place (no list of parts is made: an aura is tinted at every spawn).
void TintTree(sky::Node* n, sky::Color color) {
    // Sprites and particles on a "Core" node are skipped, but its children are still visited. A
    // skeleton takes the whole tint, alpha included, whatever its node is called.
    for (auto& c : n->components()) {
        if (c->IsDestroyed()) continue;
        if (auto* s = dynamic_cast<sky::SpriteRenderer*>(c.get())) {
            if (!KeepsOwnColour(s)) s->color = Hue(s->color, color);
        } else if (auto* p = dynamic_cast<sky::ParticleEmitter*>(c.get())) {
            if (KeepsOwnColour(p)) continue;
            p->colorStart = Hue(p->colorStart, color);
            p->colorEnd = Hue(p->colorEnd, color);
        } else if (auto* a = dynamic_cast<sky::SkeletonAnimation*>(c.get())) {
            a->tint = color;
        }
    }
    for (sky::Node* ch : n->children())
        TintTree(ch, color);
}
} // namespace

void FighterEffectSpawner::Tint(sky::Node* instance, sky::Color color) {
    if (instance) TintTree(instance, color);
}

sky::Node* FighterEffectSpawner::SpawnItemAtOffset(const FighterEffectItem& item) {
    sky::Node* fx = SpawnEffect(item.objectTemplate);
    if (fx) fx->setPosition(CalculateSpawnPosition(item.offset));
    return fx;
}

sky::Node* FighterEffectSpawner::SpawnAuraLike(const FighterEffectItem& item, sky::Color color) {
    sky::Node* fx = SpawnEffect(item.objectTemplate);
    if (!fx) return nullptr;
    Tint(fx, color);
    // Without a "SPRITE" node the aura is centred on the body node instead.
    fx->setPosition(spriteNode ? spriteNode->position() : ownNode->position());
    fx->setLocalEulerAngles(ownNode->localEulerAngles());
    sky::Vec3 s = fx->localScale();
    // Multiplies the scale the instance arrives with: 2 with an effectScaleSize of 1.5 gives 3.
    fx->setLocalScale({s.x * effectScaleSize.x, s.y * effectScaleSize.y, s.z * effectScaleSize.z});
    // Listed here so that the hide calls can find it; callers must not add it again.
    objectSpawn.push_back(fx);
    return fx;
}

void FighterEffectSpawner::ShowAura(bool isShow, bool isOnGround, sky::Color color) {
    if (isShow) {
        if (audioHandle) {
            audioHandle->PlaySound(SoundIndex::KI_CHARGE_START);
            audioHandle->PlaySound(SoundIndex::KI_CHARGE_LOOP);
        }
        SpawnAuraLike(auraEffect, color);
        if (isOnGround) {
            // The ground effects keep their template colours and scale, and SpawnItemAtOffset does
            // not list them, so they are added here.
            for (const FighterEffectItem* item : {&chargeKiGround1Effect, &chargeKiGround2Effect})
                if (sky::Node* fx = SpawnItemAtOffset(*item)) objectSpawn.push_back(fx);
        }
        return;
    }
    // Only the loop is stopped; the start sound is left to play out.
    if (audioHandle) audioHandle->StopSoundSmooth(SoundIndex::KI_CHARGE_LOOP);
    DespawnEffects(objectSpawn);
    objectSpawn.clear();
}

// Shares objectSpawn with ShowAura, so hiding either kind of aura takes back both. Hiding here
// does not stop the charge loop sound; that needs ShowAura(false).
void FighterEffectSpawner::ShowAuraTransform(bool isShow, sky::Color color) {
    if (isShow) {
        SpawnAuraLike(transformAuraEffect, color);
        return;
    }
    DespawnEffects(objectSpawn);
    objectSpawn.clear();
}

void FighterEffectSpawner::ActiveSuperAuraFX() {
    if (superAuraFx.objectTemplate.empty()) return;
    // Made as a child of the body and kept out of objectSpawn, so hiding the other auras leaves it
    // in place. Each successful call adds one more.
    auto made = sky::Assets::Instantiate(superAuraFx.objectTemplate, ownNode);
    if (!made) {
        // Instantiate has logged the error, naming the file.
        return;
    }
    sky::Node* fx = made.value();
    // The lasting aura glows in the energy colour of the level just reached.
    if (auto* body = GetComponent<FighterBody>())
        if (auto ki = body->KiColor()) Tint(fx, *ki);
    fx->setPosition(CalculateSpawnPosition(superAuraFx.offset));
    fx->setEulerAngles(effectPoint->eulerAngles());
    sky::Vec3 s = fx->localScale();
    fx->setLocalScale({s.x * effectScaleSize.x, s.y * effectScaleSize.y, s.z * effectScaleSize.z});
    // Reached only after a successful instantiation, so failures are not counted.
    ++superAuras_;
}

void FighterEffectSpawner::SpawnJumpFX() {
    if (audioHandle) audioHandle->PlaySound(SoundIndex::JUMP);
    SpawnItemAtOffset(jumpFX);
}

void FighterEffectSpawner::SpawnMoveFX(bool isFlip) {
    sky::Node* fx = SpawnItemAtOffset(moveFX);
    if (!fx) return;
    sky::Vec3 s = fx->localScale();
    // Dropping the sign first makes the direction depend on isFlip alone, even if a reused
    // instance is still mirrored: -2 becomes 2, or -2 again when flipped.
    float x = std::fabs(s.x);
    fx->setLocalScale({isFlip ? -x : x, s.y, s.z});
}

void FighterEffectSpawner::SpawnSmokeFX() {
    SpawnItemAtOffset(smokeFX);
}

// Takes a finished world position, such as a contact point, so effectPoint is not involved.
void FighterEffectSpawner::SpawnBlockFX(sky::Vec3 position) {
    if (sky::Node* fx = SpawnEffect(blockFx.objectTemplate)) fx->setPosition(position);
}

// Templates name it by the type name it had when the data was written.
SKY_REGISTER_COMPONENT_AS(FighterEffectSpawner, "FighterEffectSpam");
