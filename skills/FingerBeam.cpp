/*
 * Stretches a beam along its start point's right axis. StartSkill sets the first length and the
 * side, then Update adds to the length each frame and Place moves the end piece and the collision
 * box to fit, while the middle piece is scaled to fill the gap. Persist stores the length and
 * direction and rebuilds the placement from them on loading.
 */
#include "skills/FingerBeam.h"

#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Fields.h"

void FingerBeam::Reflect(sky::Fields& f) {
    f("startPoint", startPoint)("midPoint", midPoint)("endPoint", endPoint)("moveSpeed", moveSpeed);
    f("startSprWidth", startSprWidth)("midSprWidth", midSprWidth)("endSprWidth", endSprWidth);
}

void FingerBeam::StartSkill(SkillUser* owner_) {
    BaseSkill::StartSkill(owner_);
    if (!measured_) {
        measured_ = true;
        boxCollider = GetComponent<sky::BoxCollider2D>();
        if (!startPoint) startPoint = node();
    }
    currentDistance = startSprWidth + midSprWidth + endSprWidth;
    // A node mirrored by a negative x scale fires the other way.
    moveDirection = node()->localScale().x > 0 ? 1.0f : -1.0f;
    Place();
    if (midPoint) {
        sky::Vec3 s = midPoint->localScale();
        midPoint->setLocalScale({1, s.y, s.z});
    }
}

void FingerBeam::Place() {
    if (endPoint && startPoint)
        endPoint->setPosition(startPoint->position() +
                              startPoint->right() * (moveDirection * currentDistance));
    if (boxCollider) {
        boxCollider->size = {currentDistance, boxCollider->size.y};
        boxCollider->offset = {currentDistance / 2, 0};
    }
}

void FingerBeam::Update() {
    currentDistance += moveSpeed * sky::Time().deltaTime;
    Place();
    // With widths of 4 each and a length of 20 this gives (20 - 4 - 4) / 4 = 3 middle pieces.
    // midSprWidth must not be 0.
    float midScale = (currentDistance - startSprWidth - endSprWidth) / midSprWidth;
    if (midPoint) {
        sky::Vec3 s = midPoint->localScale();
        midPoint->setLocalScale({midScale, s.y, s.z});
    }
    textureScale = {midScale, 1};
}

void FingerBeam::Persist(sky::StateArchive& ar) {
    ar(currentDistance, moveDirection, targetMask, textureScale);
    if (ar.loading() && !ar.failed()) {
        // Loading can come before StartSkill, so the one-time lookup is done here as well.
        if (!measured_) {
            measured_ = true;
            boxCollider = GetComponent<sky::BoxCollider2D>();
            if (!startPoint) startPoint = node();
        }
        Place();
        if (midPoint) {
            sky::Vec3 s = midPoint->localScale();
            midPoint->setLocalScale(
                {(currentDistance - startSprWidth - endSprWidth) / midSprWidth, s.y, s.z});
        }
    }
}

SKY_REGISTER_COMPONENT(FingerBeam);
