/*
 * Runs a growing beam that hits fighters repeatedly, destroys blasts and struggles with other
 * beams. Update first grows the beam, then looks for hits along it. When two beams meet, LockWith
 * ties them together, and from then on each pushes the other every frame until one is shorter than
 * its end pieces and loses. Hits, struggles and losses go back to the owner through Report. The
 * lock is saved apart from the other state, through the spawn pool.
 */
#include "skills/Havoran.h"

#include <algorithm>
#include <cmath>

#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Pool.h"
#include "platform/Renderer.h"
#include "skills/HitboxArea.h"
#include "skills/SkillUser.h"
#include "visuals/FighterEffectSpawner.h"

void Havoran::Reflect(sky::Fields& f) {
    f("height", height)("startPoint", startPoint)("midPoint", midPoint)("endPoint", endPoint);
    f("moveSpeed", moveSpeed)("startSprWidth", startSprWidth)("midSprWidth", midSprWidth);
    f("endSprWidth", endSprWidth)("color", color);
}

void Havoran::OnEnable() {
    Measure();
}

void Havoran::Measure() {
    // OnEnable, StartSkill and a loading Persist all call this, and whichever comes first does the
    // lookup.
    if (measured_) return;
    measured_ = true;
    ownNode = node();
    boxCollider = GetComponent<sky::BoxCollider2D>();
    if (!startPoint) startPoint = node();
}

void Havoran::StartSkill(SkillUser* owner_) {
    BaseSkill::StartSkill(owner_);
    if (owner) {
        // The records are copied into the beam: hitNormal serves the repeated light hits and
        // hitData the finishing one. A missing record leaves the former value in place.
        if (const HitData* h = owner->GetHitData(HitDataIndexName::ULTIMATE_MOVE_0)) hitData = *h;
        if (const HitData* h = owner->GetHitData(HitDataIndexName::ULTIMATE_MOVE_1)) hitNormal = *h;
    }
    Measure();
    isEndSkill = isCheckHitKiBeam = canHitOp = lost_ = false;
    locked_ = {};
    currentSpeed = moveSpeed;
    oppSpeed = 0;
    lastHitTime = 0;
    hitTime = 0;
    drawColor_ = color;
    // The owner's ki colour is used only when the beam's own colour is white, so a beam with a
    // colour of its own keeps it.
    if (auto ki = owner ? owner->KiColor() : std::nullopt; ki && color == sky::Color::white())
        drawColor_ = *ki;
    FighterEffectSpawner::Tint(node(), drawColor_); // the flare and the splash at the tip
    ResetBeam();
}

// endDistance moves the end piece alone; the box always follows currentDistance. Growing beams
// pass one unit less, so the tip sits slightly inside the box.
void Havoran::PlacePieces(float endDistance) {
    if (endPoint && startPoint)
        endPoint->setPosition(startPoint->position() + startPoint->right() * (moveDirection * endDistance));
    if (boxCollider) {
        boxCollider->size = {currentDistance, height};
        boxCollider->offset = {currentDistance / 2, 0};
    }
}

void Havoran::ResetBeam() {
    moveDirection = node()->localScale().x > 0 ? 1.0f : -1.0f;
    // This is exactly the length below which Grow declares the beam lost, so a fresh beam has no
    // room to be pushed back.
    currentDistance = startSprWidth + endSprWidth;
    PlacePieces(currentDistance);
    if (midPoint) {
        sky::Vec3 s = midPoint->localScale();
        midPoint->setLocalScale({1, s.y, s.z});
    }
}

void Havoran::Persist(sky::StateArchive& ar) {
    ar(currentSpeed, oppSpeed, currentDistance, moveDirection, lastHitTime, hitTime);
    ar(isCheckHitKiBeam, canHitOp, isEndSkill, lost_, targetMask, drawColor_);
    hitNormal.Persist(ar);
    hitData.Persist(ar);
    if (ar.loading() && !ar.failed()) {
        Measure();
        // Placement is not stored, so it is worked out again from the loaded length, in the same
        // way as Grow does it.
        PlacePieces(currentDistance - 1);
        if (midPoint) {
            sky::Vec3 s = midPoint->localScale();
            midPoint->setLocalScale(
                {(currentDistance - startSprWidth - endSprWidth) / midSprWidth, s.y, s.z});
        }
    }
}

// A pointer means nothing in a saved state, so the partner is stored as a pool instance and looked
// up again on loading. No partner is stored as null and clears the lock.
void Havoran::PersistLock(sky::StateArchive& ar, const sky::SpawnPool* pool) {
    Havoran* other = locked_.get();
    sky::Node* at = other ? other->node() : nullptr;
    sky::SpawnPool::PersistInstance(pool, ar, at);
    if (ar.loading() && !ar.failed()) locked_ = sky::Ref<Havoran>(at ? at->GetComponent<Havoran>() : nullptr);
}

void Havoran::Update() {
    if (isEndSkill || lost_) return;
    Grow();
    if (!lost_) CheckHits();
}

void Havoran::Grow() {
    // With a currentSpeed of 30 and an oppSpeed of 20 the beam gains 10 units per second; a
    // stronger push makes it shrink. oppSpeed is cleared below, so a push counts for one frame and
    // must be given again.
    currentDistance += (currentSpeed - oppSpeed) * sky::Time().deltaTime;
    PlacePieces(currentDistance - 1);
    float midScale = (currentDistance - startSprWidth - endSprWidth) / midSprWidth;
    if (midPoint) {
        sky::Vec3 s = midPoint->localScale();
        midPoint->setLocalScale({midScale, s.y, s.z});
    }
    textureScale.x = midScale;
    oppSpeed = 0;
    if (currentDistance < startSprWidth + endSprWidth) {
        lost_ = true; // pushed back into its owner
        Report(true, true, true);
    }
}

void Havoran::Report(bool end, bool struggle, bool lost) {
    if (owner && !owner->IsGone()) owner->OnUltimateBeamReport(end, struggle, lost);
}

// Walks up the parents, so the beam's own child pieces count as itself and are not taken for
// targets.
bool Havoran::IsOwnNode(const sky::Node* n) const {
    for (const sky::Node* p = n; p; p = p->parent())
        if (p == node()) return true;
    return false;
}

void Havoran::CheckHits() {
    if (!startPoint || !endPoint) return;
    // Casts a box over zero distance, which makes it an overlap test. From (0,0) to (10,0) the
    // centre is (5,0) and the length 10, turned by the start point's angle.
    sky::Vec2 a = startPoint->position().xy(), b = endPoint->position().xy();
    sky::Vec2 centre = (a + b) * 0.5f;
    float len = sky::Vec2::Distance(a, b);
    float angle = startPoint->eulerAngles().z;
    sky::Physics2D::BoxCastAll(centre, {len, height}, angle, {0, 0}, 0, targetMask, hits_);
    // Another beam first: a beam that reaches the other fighter just as its own beam comes out
    // meets that beam, not the fighter behind it.
    std::stable_partition(hits_.begin(), hits_.end(), [](const sky::RaycastHit2D& h) {
        return h.node() && h.node()->CompareTag("KI_BEAM");
    });
    // While the other beam lives this one only pushes it and hits nobody. Once the other is gone
    // the lock is dropped, and the hits already gathered are handled in the same frame.
    if (locked_) {
        if (Havoran* other = locked_.get(); other && other->Live()) {
            other->OpponentPushSpeed(currentSpeed);
            return;
        }
        locked_ = {}; // the other beam gave way: this one goes on to its owner's opponent
    }
    bool touchingBeam = false;
    for (const sky::RaycastHit2D& hit : hits_) {
        sky::Node* other = hit.node();
        if (!other || IsOwnNode(other)) continue;
        if (other->CompareTag("KI_BLAST")) {
            if (auto* s = other->GetComponent<BaseSkill>()) s->GetDestroy();
            continue;
        }
        BaseSkill* otherSkill = other->GetComponent<BaseSkill>();
        if (other->CompareTag("KI_BEAM") && otherSkill) {
            touchingBeam = true;
            // Tried again each frame the beams touch: a beam just out may not aim yet.
            if (!isCheckHitKiBeam && otherSkill->CanHitOpponent() && CanHitOpponent()) {
                if (auto* beam = other->GetComponent<Havoran>()) {
                    LockWith(beam);
                    return;
                }
            }
            continue;
        }
        auto* area = other->GetComponent<HitboxArea>();
        if (!area || !area->parent) continue;
        // A fighter charging its ultimate holds the beam; one behind a touching beam is shielded by it.
        if (area->parent->ChargingUltimate() || touchingBeam) continue;
        // A fighter whose own beam is out meets this one with it, wherever the two beams run.
        if (auto* beam = dynamic_cast<Havoran*>(area->parent->UltimateBeam());
            beam && beam != this && beam->Live()) {
            LockWith(beam);
            return;
        }
        sky::Vec3 point{hit.point.x, hit.point.y, 0};
        FighterEffectSpawner* fx = owner && !owner->IsGone() ? owner->Effects() : nullptr;
        // Five light hits come first, more than 0.15 seconds apart. The next contact after the
        // fifth delivers the finishing hit without waiting for that gap.
        if (hitTime < 5) {
            float now = static_cast<float>(owner ? owner->FightTime() : sky::Time().time);
            if (now - lastHitTime > 0.15f) {
                hitTime += 1;
                lastHitTime = now;
                area->parent->OnGetHit(hitNormal, point);
                if (fx && hitNormal.hasHitFx())
                    if (sky::Node* n = fx->SpawnEffect(hitNormal.hitFx)) n->setPosition(point);
            }
        } else {
            // Set before the hit and the report, so the beam already counts as ended when the
            // fighter and the owner react.
            isEndSkill = true;
            area->parent->OnGetHit(hitData, point);
            if (fx && hitData.hasHitFx())
                if (sky::Node* n = fx->SpawnEffect(hitData.hitFx)) n->setPosition(point);
            Report(true, false, false);
            return;
        }
    }
}

bool Havoran::Live() const {
    return !isEndSkill && !lost_ && !IsDestroyed() && node()->activeInHierarchy();
}

// Sets both beams at once, so it does not matter which one found the other. The push is given here
// because the caller returns before reaching the usual one.
void Havoran::LockWith(Havoran* other) {
    for (Havoran* beam : {this, other}) {
        beam->locked_ = sky::Ref<Havoran>(beam == this ? other : this);
        beam->isCheckHitKiBeam = beam->canHitOp = true;
    }
    MeetHalfway(other);
    other->OpponentPushSpeed(currentSpeed);
    Report(false, true, false);
    other->Report(false, true, false);
}

void Havoran::MeetHalfway(Havoran* other) {
    // A beam that was held at a charging fighter reaches far past the point where the two beams
    // meet; both start the struggle from halfway between their owners, so neither has the lead.
    if (!other || !startPoint || !other->startPoint) return;
    float half = sky::Vec2::Distance(startPoint->position().xy(), other->startPoint->position().xy()) * 0.5f;
    for (Havoran* beam : {this, other}) {
        // Shortens a beam but never lengthens it: with start points 20 apart, a length of 30
        // becomes 10 and a length of 6 stays 6. The lower bound keeps the cap one unit above the
        // losing length when the owners stand close.
        beam->currentDistance =
            std::min(beam->currentDistance, std::max(half, startSprWidth + endSprWidth + 1));
        beam->PlacePieces(beam->currentDistance - 1);
    }
}

// Asks whether a fighter stands anywhere ahead, not just within the present length: a box 2000
// long centred 1000 ahead starts at the start point. It fills probe_ and not hits_, because
// CheckHits calls it while still going through hits_.
bool Havoran::CanHitOpponent() {
    if (!startPoint) return false;
    sky::Vec3 dir = startPoint->right() * moveDirection;
    sky::Vec2 centre = (startPoint->position() + dir * 1000.0f).xy();
    sky::Physics2D::BoxCastAll(centre, {2000, height}, startPoint->eulerAngles().z, {0, 0}, 0, targetMask,
                               probe_);
    for (const sky::RaycastHit2D& hit : probe_) {
        sky::Node* other = hit.node();
        if (!other || IsOwnNode(other) || other->CompareTag("KI_BLAST") || other->CompareTag("KI_BEAM"))
            continue;
        if (other->GetComponent<HitboxArea>()) return true;
    }
    return false;
}

void Havoran::Render(sky::RenderContext& ctx) {
    sky::Vec2 a = ctx.camera.WorldToScreen(startPoint->position());
    sky::Vec2 b = ctx.camera.WorldToScreen(endPoint->position());
    float w = height * ctx.camera.unitsToPixels();
    // A deeper, alpha-blended rim first: additive light alone washes out to white on a bright sky.
    sky::Color rim{drawColor_.r * 0.6f, drawColor_.g * 0.6f, drawColor_.b * 0.75f, 0.6f};
    ctx.r.SetBlend(sky::Blend::Alpha);
    ctx.r.DrawLine(a, b, w * 1.25f, rim);
    ctx.r.FillCircle(b, w * 0.75f, rim);
    // The light goes over the rim from wide and faint to a narrow white core. Blending is set back
    // to Alpha at the end so that later drawing is not additive.
    ctx.r.SetBlend(sky::Blend::Additive);
    ctx.r.DrawLine(a, b, w * 0.95f, drawColor_.WithAlpha(drawColor_.a * 0.55f));
    ctx.r.FillCircle(b, w * 0.62f, drawColor_.WithAlpha(drawColor_.a * 0.6f));
    ctx.r.DrawLine(a, b, w * 0.4f, sky::Color::white());
    ctx.r.FillCircle(b, w * 0.35f, sky::Color::white());
    ctx.r.SetBlend(sky::Blend::Alpha);
}

SKY_REGISTER_COMPONENT(Havoran);
