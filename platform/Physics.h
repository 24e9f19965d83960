// 2D physics queries over box colliders (no simulation): ray casts and box casts / overlaps with
// rotation against layer masks. A collider's layer and tag are its node's.
#pragma once
#include <optional>
#include <vector>

#include "platform/Object.h"

namespace sky {

class BoxCollider2D : public Component {
public:
    Vec2 size{1, 1};
    Vec2 offset{0, 0};
    bool isTrigger = true;
    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    // World-space corners (counter-clockwise), with the node's scale and z rotation.
    void WorldCorners(Vec2 out[4]) const;
};

struct RaycastHit2D {
    BoxCollider2D* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    float fraction = 0;
    Node* node() const { return collider ? collider->node() : nullptr; }
    explicit operator bool() const { return collider != nullptr; }
};

namespace Physics2D {
RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask);
std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance, LayerMask mask);
// Sweeps a box (centre, size, angle in degrees) along direction; distance 0 = an overlap test,
// whose hit point is a point of contact between the boxes.
RaycastHit2D BoxCast(Vec2 center, Vec2 size, float angleDeg, Vec2 direction, float distance, LayerMask mask);
std::vector<RaycastHit2D> BoxCastAll(Vec2 center, Vec2 size, float angleDeg, Vec2 direction, float distance,
                                     LayerMask mask);
// The same into `out` (cleared first): a list kept between frames, so a cast every frame does not
// allocate.
void RaycastAll(Vec2 origin, Vec2 direction, float distance, LayerMask mask, std::vector<RaycastHit2D>& out);
void BoxCastAll(Vec2 center, Vec2 size, float angleDeg, Vec2 direction, float distance, LayerMask mask,
                std::vector<RaycastHit2D>& out);
BoxCollider2D* OverlapBox(Vec2 center, Vec2 size, float angleDeg, LayerMask mask);
std::vector<BoxCollider2D*> OverlapBoxAll(Vec2 center, Vec2 size, float angleDeg, LayerMask mask);
// Every enabled collider on an active node, in the order they became live (debug drawing).
std::vector<BoxCollider2D*> LiveColliders();
} // namespace Physics2D

} // namespace sky
