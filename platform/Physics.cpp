// 2D queries over box colliders, on Box2D's polygon geometry (no bodies, no simulation).
#include "platform/Physics.h"

#include <box2d/b2_collision.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>

#include "platform/Assets.h"
#include "platform/Fields.h"

namespace sky {

namespace {

// Enabled colliders on active nodes, in the order they became live (keeps results deterministic).
std::vector<BoxCollider2D*>& Live() {
    static std::vector<BoxCollider2D*> v;
    return v;
}

constexpr float kMinExtent = 0.02f; // Box2D welds vertices closer than its slop
constexpr float kFarAway = 1.0e6f;  // an "infinite" ray

b2Vec2 B(Vec2 v) {
    return {v.x, v.y};
}
Vec2 V(b2Vec2 v) {
    return {v.x, v.y};
}

bool ShapeOf(const BoxCollider2D* c, b2PolygonShape& out) {
    Vec2 p[4];
    c->WorldCorners(p);
    float w = Vec2::Distance(p[0], p[1]), h = Vec2::Distance(p[1], p[2]);
    if (!(w >= kMinExtent && h >= kMinExtent) || !std::isfinite(w) || !std::isfinite(h)) return false;
    b2Vec2 pts[4] = {B(p[0]), B(p[1]), B(p[2]), B(p[3])};
    out.Set(pts, 4);
    return true;
}

bool QueryBox(Vec2 center, Vec2 size, float angleDeg, b2PolygonShape& out) {
    float hx = std::max(std::fabs(size.x) * 0.5f, kMinExtent * 0.5f);
    float hy = std::max(std::fabs(size.y) * 0.5f, kMinExtent * 0.5f);
    if (!std::isfinite(hx) || !std::isfinite(hy) || !std::isfinite(center.x) || !std::isfinite(center.y))
        return false;
    out.SetAsBox(hx, hy, B(center), angleDeg * kDeg2Rad);
    return true;
}

bool Candidate(BoxCollider2D* c, LayerMask mask) {
    return !c->IsDestroyed() && (LayerBit(c->node()->layer) & mask) != 0;
}

void SortByDistance(std::vector<RaycastHit2D>& hits) {
    std::stable_sort(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.distance < b.distance; });
}

std::vector<RaycastHit2D> RayHits(Vec2 origin, Vec2 direction, float distance, LayerMask mask,
                                  bool firstOnly) {
    std::vector<RaycastHit2D> hits;
    Vec2 dir = direction.normalized();
    if (dir.sqrMagnitude() == 0) return hits;
    if (!std::isfinite(distance) || distance > kFarAway) distance = kFarAway;
    if (distance < 0) distance = 0;
    b2RayCastInput in;
    in.p1 = B(origin);
    in.p2 = B(origin + dir * distance);
    in.maxFraction = 1;
    b2Transform id;
    id.SetIdentity();
    for (BoxCollider2D* c : Live()) {
        if (!Candidate(c, mask)) continue;
        b2PolygonShape shape;
        if (!ShapeOf(c, shape)) continue;
        RaycastHit2D h;
        if (shape.TestPoint(id, in.p1)) { // a ray that starts inside reports its origin
            h = {c, origin, -dir, 0, 0};
        } else {
            b2RayCastOutput out;
            if (distance <= 0 || !shape.RayCast(&out, in, id, 0)) continue;
            h = {c, origin + dir * (distance * out.fraction), V(out.normal), distance * out.fraction,
                 out.fraction};
        }
        hits.push_back(h);
    }
    SortByDistance(hits);
    if (firstOnly && hits.size() > 1) hits.resize(1);
    return hits;
}

std::vector<RaycastHit2D> BoxHits(Vec2 center, Vec2 size, float angleDeg, Vec2 direction, float distance,
                                  LayerMask mask) {
    std::vector<RaycastHit2D> hits;
    b2PolygonShape query;
    if (!QueryBox(center, size, angleDeg, query)) return hits;
    Vec2 dir = direction.normalized();
    if (!std::isfinite(distance) || distance > kFarAway) distance = kFarAway;
    if (dir.sqrMagnitude() == 0 || distance < 0) distance = 0;
    b2Transform id;
    id.SetIdentity();
    for (BoxCollider2D* c : Live()) {
        if (!Candidate(c, mask)) continue;
        b2PolygonShape shape;
        if (!ShapeOf(c, shape)) continue;
        if (b2TestOverlap(&shape, 0, &query, 0, id, id)) {
            b2Manifold m;
            b2CollidePolygons(&m, &shape, id, &query, id);
            b2WorldManifold wm;
            Vec2 point = center, normal = dir.sqrMagnitude() > 0 ? -dir : Vec2{0, 0};
            if (m.pointCount > 0) {
                wm.Initialize(&m, id, shape.m_radius, id, query.m_radius);
                point = {0, 0};
                for (int i = 0; i < m.pointCount; ++i)
                    point += V(wm.points[i]);
                point = point / static_cast<float>(m.pointCount);
                normal = V(wm.normal); // from the collider towards the query box
            }
            hits.push_back({c, point, normal, 0, 0});
            continue;
        }
        if (distance <= 0) continue;
        b2ShapeCastInput in;
        in.proxyA.Set(&shape, 0);
        in.proxyB.Set(&query, 0);
        in.transformA = id;
        in.transformB = id;
        in.translationB = B(dir * distance);
        b2ShapeCastOutput out;
        if (!b2ShapeCast(&out, &in)) continue;
        if (out.lambda > 1) continue;
        Vec2 n = V(out.normal).normalized();
        if (Vec2::Dot(n, dir) > 0) n = -n; // facing the sweep
        hits.push_back({c, V(out.point), n, distance * out.lambda, out.lambda});
    }
    SortByDistance(hits);
    return hits;
}

} // namespace

void BoxCollider2D::Reflect(Fields& f) {
    f("size", size);
    f("offset", offset);
    f("isTrigger", isTrigger);
}

void BoxCollider2D::OnEnable() {
    Live().push_back(this);
}

void BoxCollider2D::OnDisable() {
    auto& v = Live();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void BoxCollider2D::WorldCorners(Vec2 out[4]) const {
    Vec2 h = size * 0.5f;
    Vec2 local[4] = {offset + Vec2{-h.x, -h.y}, offset + Vec2{h.x, -h.y}, offset + Vec2{h.x, h.y},
                     offset + Vec2{-h.x, h.y}};
    for (int i = 0; i < 4; ++i)
        out[i] = node()->TransformPoint(Vec3(local[i])).xy();
    // A mirror (y = 180 or a negative scale) flips the winding: keep it counter-clockwise.
    float area = 0;
    for (int i = 0; i < 4; ++i) {
        Vec2 a = out[i], b = out[(i + 1) % 4];
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0) std::swap(out[1], out[3]);
}

SKY_REGISTER_COMPONENT(BoxCollider2D);

namespace Physics2D {

RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    auto hits = RayHits(origin, direction, distance, mask, true);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    return RayHits(origin, direction, distance, mask, false);
}

RaycastHit2D BoxCast(Vec2 center, Vec2 size, float angleDeg, Vec2 direction, float distance, LayerMask mask) {
    auto hits = BoxHits(center, size, angleDeg, direction, distance, mask);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> BoxCastAll(Vec2 center, Vec2 size, float angleDeg, Vec2 direction, float distance,
                                     LayerMask mask) {
    return BoxHits(center, size, angleDeg, direction, distance, mask);
}

std::vector<BoxCollider2D*> OverlapBoxAll(Vec2 center, Vec2 size, float angleDeg, LayerMask mask) {
    auto hits = BoxHits(center, size, angleDeg, {0, 0}, 0, mask);
    // Nearest first, by the distance between the box centre and the collider's centre.
    std::vector<std::pair<float, BoxCollider2D*>> byDist;
    for (auto& h : hits) {
        Vec2 p[4];
        h.collider->WorldCorners(p);
        Vec2 mid = (p[0] + p[2]) * 0.5f;
        byDist.emplace_back(Vec2::Distance(mid, center), h.collider);
    }
    std::stable_sort(byDist.begin(), byDist.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<BoxCollider2D*> out;
    for (auto& [d, c] : byDist)
        out.push_back(c);
    return out;
}

BoxCollider2D* OverlapBox(Vec2 center, Vec2 size, float angleDeg, LayerMask mask) {
    auto all = OverlapBoxAll(center, size, angleDeg, mask);
    return all.empty() ? nullptr : all.front();
}

} // namespace Physics2D

} // namespace sky
