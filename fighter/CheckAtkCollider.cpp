/*
 * Casts the node's rotated box over zero distance, which makes it an overlap test on the spot, and
 * passes the first contact point to the parent fighter.
 */
#include "fighter/CheckAtkCollider.h"

#include "fighter/BaseCharacter.h"
#include "platform/Assets.h"
#include "platform/Fields.h"

void CheckAtkCollider::Reflect(sky::Fields& f) {
    f("opMask", opMask);
}

void CheckAtkCollider::Awake() {
    parent = GetComponentInParent<BaseCharacter>();
    collider = GetComponent<sky::BoxCollider2D>();
    ownNode = node();
}

void CheckAtkCollider::Update() {
    if (isChecked || !parent || !collider) return;
    sky::RaycastHit2D hit = sky::Physics2D::BoxCast(ownNode->position().xy(), collider->size,
                                                    ownNode->eulerAngles().z, {0, 0}, 0, opMask);
    if (!hit) return;
    // Spent before the report, so one activation lands one hit however long the boxes overlap.
    isChecked = true;
    parent->hitOpponent({hit.point.x, hit.point.y, 0});
}

SKY_REGISTER_COMPONENT(CheckAtkCollider);
