/*
 * Sweeps a pooled projectile forward frame by frame, casting a ray over each step before taking
 * it. StartSkill loads the hit record and colour from the owner. Update and GetDestroy set
 * isCollider before handing the node back to its pool, OnDespawned reads that flag to decide on a
 * spark, and OnSpawned clears it for the next use.
 */
#include "skills/KiBlast.h"

#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "platform/Renderer.h"
#include "skills/HitboxArea.h"
#include "skills/SkillUser.h"
#include "visuals/FighterEffectSpawner.h"

void KiBlast::Reflect(sky::Fields& f) {
    f("moveSpeed", moveSpeed)("lifeTime", lifeTime)("radius", radius)("color", color);
}

void KiBlast::OnSpawned() {
    isCollider = false;
    // Its pool, wherever it was placed.
    if (auto* pool = sky::SpawnPool::Of(node())) pool->Despawn(node(), lifeTime);
}

void KiBlast::StartSkill(SkillUser* owner_) {
    BaseSkill::StartSkill(owner_);
    // HitIndex is virtual, so a derived blast can deliver another record through this same code.
    if (const HitData* h = owner ? owner->GetHitData(HitIndex()) : nullptr) hitData = *h;
    // A blast glows in its owner's energy colour, trail included.
    if (auto ki = owner ? owner->KiColor() : std::nullopt) {
        color = *ki;
        FighterEffectSpawner::Tint(node(), color);
    }
}

void KiBlast::ReturnToPool() {
    if (auto* pool = sky::SpawnPool::Of(node())) pool->Despawn(node());
}

void KiBlast::GetDestroy() {
    isCollider = true; // it was struck: it shows its own spark
    ReturnToPool();
}

void KiBlast::OnDespawned() {
    FighterEffectSpawner* effects = owner && !owner->IsGone() ? owner->Effects() : nullptr;
    // A blast whose lifetime ran out still has isCollider false, so it vanishes without a spark.
    if (!isCollider || !effects || !hitData.hasHitFx()) return;
    if (sky::Node* fx = effects->SpawnEffect(hitData.hitFx)) fx->setPosition(node()->position());
}

void KiBlast::Update() {
    if (!ownNode) ownNode = node();
    sky::Vec3 right = ownNode->right();
    float dist = moveSpeed * sky::Time().deltaTime;
    sky::Vec3 step = right * dist;
    if (dist > 0) {
        sky::Vec2 pos = ownNode->position().xy();
        // The ray is as long as this frame's step: at speed 500 and 0.02 s it covers 10 units, so
        // a thin collider inside them is not jumped over.
        sky::Physics2D::RaycastAll(pos, right.xy(), dist, targetMask, hits_);
        for (const sky::RaycastHit2D& hit : hits_) {
            if (hit.node() == node()) continue; // its own collider shares its layer
            isCollider = true;
            sky::Node* other = hit.node();
            if (other->CompareTag("KI_BLAST")) {
                if (auto* skill = other->GetComponent<BaseSkill>()) skill->GetDestroy();
            } else if (auto* area = other->GetComponent<HitboxArea>(); area && area->parent) {
                area->parent->OnGetHit(hitData, ownNode->position());
            }
            // Returning here ends the blast at its first hit, before Translate, so the spark
            // appears where the step began.
            ReturnToPool();
            return;
        }
    }
    ownNode->Translate(step);
}

void KiBlast::Render(sky::RenderContext& ctx) {
    sky::Vec2 c = ctx.camera.WorldToScreen(node()->position());
    float r = radius * ctx.camera.unitsToPixels();
    // An alpha-blended rim keeps the ball readable on bright skies; the glow and the core add light.
    ctx.r.SetBlend(sky::Blend::Alpha);
    ctx.r.FillCircle(c, r * 1.35f, sky::Color{color.r * 0.6f, color.g * 0.6f, color.b * 0.75f, 0.6f});
    ctx.r.SetBlend(sky::Blend::Additive);
    ctx.r.FillCircle(c, r * 1.9f, color.WithAlpha(color.a * 0.3f));
    ctx.r.FillCircle(c, r * 1.05f, color.WithAlpha(color.a * 0.7f));
    ctx.r.FillCircle(c, r * 0.5f, sky::Color::white());
    // Puts alpha blending back so that later drawing doesn't inherit the additive mode.
    ctx.r.SetBlend(sky::Blend::Alpha);
}

SKY_REGISTER_COMPONENT(KiBlast);
