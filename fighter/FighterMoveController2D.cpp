/*
 * Keeps a fighter inside the rectangle held by MapInfo and records which edges it is near. Awake
 * looks up the nodes and the body collider the other methods read. A move trims the displacement
 * axis by axis, an attack move also trims it against the opponent, and Displace applies the
 * result. UpdateEdgeFlags refreshes the flags separately, so after a move they describe the
 * earlier position until the next refresh.
 */
#include "fighter/FighterMoveController2D.h"

#include "foundation/MapInfo.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Fields.h"

void FighterMoveController2D::Reflect(sky::Fields& f) {
    f("EnemyMask", EnemyMask)("colliderSize", colliderSize);
}

void FighterMoveController2D::Awake() {
    ownNode = node();
    if (sky::Node* map = sky::FindNodeWithTag("MAP")) mapInfo = map->GetComponent<MapInfo>();
    if (sky::Node* body = node()->Find("BODY")) {
        bodyBoxCollider = body->GetComponent<sky::BoxCollider2D>();
        shadowObj = body->Find("SHADOW");
    }
}

sky::Vec2 FighterMoveController2D::BodyHalfSize() const {
    return bodyBoxCollider ? bodyBoxCollider->size * 0.5f : sky::Vec2{};
}

// The grounded flag is saved before reset clears it, otherwise landing could not be told from
// standing. Without a map every edge flag stays false and the shadow is hidden.
void FighterMoveController2D::UpdateEdgeFlags() {
    collisionState.wasGroundedLastFrame = collisionState.below;
    collisionState.reset();
    CheckMapCollider();
    if (collisionState.below && !collisionState.wasGroundedLastFrame)
        collisionState.becameGroundedThisFrame = true;
    if (shadowObj) {
        shadowObj->SetActive(collisionState.below);
        shadowObj->setEulerAngles({0, 0, 0});
    }
}

void FighterMoveController2D::CheckMapCollider() {
    if (!mapInfo || !ownNode) return;
    float hx = colliderSize.x / 2, hy = colliderSize.y / 2;
    sky::Vec3 p = ownNode->position();
    collisionState.below = (p.y - hy) - mapInfo->ground < checkMapValue;
    collisionState.above = mapInfo->sky - (p.y + hy) < checkMapValue;
    collisionState.left = (p.x - hx) - mapInfo->left < checkMapValue;
    collisionState.right = mapInfo->right - (p.x + hx) < checkMapValue;
}

void FighterMoveController2D::moveHorizontally(sky::Vec2& d) {
    if (!mapInfo) return;
    float x = ownNode->position().x, hx = BodyHalfSize().x;
    if (d.x > 0) {
        // With right at 100, half width 10 and x at 85, a step of 20 becomes 5.
        float edge = x + hx;
        if (edge + d.x > mapInfo->right) d.x = mapInfo->right - edge;
    } else {
        float edge = x - hx;
        if (edge + d.x < mapInfo->left) d.x = mapInfo->left - edge;
    }
}

void FighterMoveController2D::moveVertically(sky::Vec2& d) {
    if (!mapInfo) return;
    float y = ownNode->position().y, hy = BodyHalfSize().y;
    if (d.y > 0) {
        float edge = y + hy;
        if (edge + d.y > mapInfo->sky) d.y = mapInfo->sky - edge;
    } else {
        float edge = y - hy;
        if (edge + d.y < mapInfo->ground) d.y = mapInfo->ground - edge;
    }
}

void FighterMoveController2D::moveEnemy(sky::Vec2& d) {
    float len = d.magnitude();
    float halfW = bodyBoxCollider ? bodyBoxCollider->size.x * 0.5f : 0.0f;
    sky::Vec2 origin = ownNode->position().xy();
    // The ray starts at the body's centre, so half the width is added to its reach and taken off
    // the hit distance. With half width 10, a step of 30 and a hit at 25, the step is scaled by
    // 15/30 to 15.
    sky::RaycastHit2D hit = sky::Physics2D::Raycast(origin, d / len, len + halfW, EnemyMask);
    if (!hit) return;
    if (hit.distance <= halfW) {
        d = {0, 0};
    } else {
        d = d * ((hit.distance - halfW) / len);
    }
}

void FighterMoveController2D::Displace(sky::Vec2 d) {
    ownNode->Translate({d.x, d.y, 0});
    float dt = sky::Time().deltaTime;
    // A zero time step keeps the last velocity instead of dividing by zero.
    if (dt > 0) velocity = d / dt;
}

void FighterMoveController2D::move(sky::Vec2 d) {
    if (d.x != 0) moveHorizontally(d);
    if (d.y != 0) moveVertically(d);
    Displace(d);
}

void FighterMoveController2D::moveATK(sky::Vec2 d) {
    if (d.x != 0) moveHorizontally(d);
    if (d.y != 0) moveVertically(d);
    // Tested again after the wall clamps, because moveEnemy divides by the length and a clamped
    // step may be zero.
    if (d.x != 0 || d.y != 0) moveEnemy(d);
    Displace(d);
}

sky::Vec2 FighterMoveController2D::CalDashPosition(sky::Vec2 opPos) {
    (void)opPos; // the caller adds the offset to the opponent's position
    float x = sky::Rand().Range(-1.0f, 1.0f);
    float y = sky::Rand().Range(-1.0f, 1.0f);
    sky::Vec2 v{x, y};
    float len = v.magnitude();
    // A draw of (0.3, 0.4) has length 0.5 and ends as (12, 16); a draw near zero gives no offset.
    v = len > 1e-5f ? v / len : sky::Vec2{};
    return v * 20.0f;
}

SKY_REGISTER_COMPONENT(FighterMoveController2D);
