// 2D queries over box colliders, on Box2D's polygon geometry (no bodies, no simulation).
#include "platform/Physics.h"

#include <box2d/b2_collision.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>

#include "platform/Assets.h"
#include "platform/EngineInternal.h"
#include "platform/Fields.h"
#include "platform/SmallSort.h"

namespace sky {

namespace {

// Corners run counter-clockwise, as WorldCorners leaves them, so p[0] and p[2] are opposite and
// their midpoint is the centre. ShapeOf's normals rely on that order.
struct Box {
    Vec2 p[4];
    Vec2 lo, hi; // bounds
};

// Enabled colliders on active nodes, in the order they became live (keeps results deterministic),
// with their world box cached until a transform changes.
struct LiveCollider {
    BoxCollider2D* c;
    uint64_t epoch = 0;
    Vec2 size, offset;
    bool valid = false;
    Box box;
};
std::vector<LiveCollider>& Live() {
    static std::vector<LiveCollider> v;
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

// World corners and bounds; false for a degenerate box (Box2D cannot use it).
bool ComputeBox(const BoxCollider2D* c, Box& b) {
    c->WorldCorners(b.p);
    float w = Vec2::Distance(b.p[0], b.p[1]), h = Vec2::Distance(b.p[1], b.p[2]);
    // A box with either side under 0.02 units, or not finite, is refused, so a collider scaled to
    // zero drops out of the queries.
    if (!(w >= kMinExtent && h >= kMinExtent) || !std::isfinite(w) || !std::isfinite(h)) return false;
    b.lo = b.hi = b.p[0];
    for (int i = 1; i < 4; ++i) {
        b.lo = {std::min(b.lo.x, b.p[i].x), std::min(b.lo.y, b.p[i].y)};
        b.hi = {std::max(b.hi.x, b.p[i].x), std::max(b.hi.y, b.p[i].y)};
    }
    return true;
}

// The box as a Box2D polygon, filled directly: the corners are already a counter-clockwise
// rectangle, so the general hull computation of b2PolygonShape::Set is not needed.
void ShapeOf(const Box& b, b2PolygonShape& out) {
    out.m_count = 4;
    Vec2 c = (b.p[0] + b.p[2]) * 0.5f;
    out.m_centroid = B(c);
    for (int i = 0; i < 4; ++i) {
        out.m_vertices[i] = B(b.p[i]);
        // For a counter-clockwise outline the outward normal is the edge turned right: the bottom
        // edge (1, 0) gives (0, -1), pointing down. Clockwise corners would give inward normals
        // and break the Box2D tests.
        Vec2 e = b.p[(i + 1) % 4] - b.p[i];
        out.m_normals[i] = B(Vec2{e.y, -e.x}.normalized());
    }
}

// Gives the cached world box, or nullptr for a degenerate one. size and offset are compared as
// well as the stamp because they are public fields that can be changed without the node moving.
// The pointer leads into the Live() entry, so it holds until that list changes.
const Box* BoxOf(LiveCollider& l) {
    uint64_t now = detail::Access::TransformStamp(l.c->node());
    if (l.epoch != now || !(l.size == l.c->size) || !(l.offset == l.c->offset)) {
        l.valid = ComputeBox(l.c, l.box);
        l.epoch = now;
        l.size = l.c->size;
        l.offset = l.c->offset;
    }
    return l.valid ? &l.box : nullptr;
}

bool Overlaps(Vec2 lo1, Vec2 hi1, Vec2 lo2, Vec2 hi2) {
    return lo1.x <= hi2.x && lo2.x <= hi1.x && lo1.y <= hi2.y && lo2.y <= hi1.y;
}

// Slab test of the segment origin + dir * [0, len] against the bounds.
bool SegmentTouches(Vec2 o, Vec2 dir, float len, Vec2 lo, Vec2 hi) {
    // [t0, t1] is the part of the segment inside the slabs seen so far. From (0, 0) along (1, 0)
    // with len 10, a box from (3, -1) to (5, 1) narrows it to [3, 5]; with len 2, t1 stays 2 while
    // t0 becomes 3, a miss.
    float t0 = 0, t1 = len;
    const float os[2] = {o.x, o.y}, ds[2] = {dir.x, dir.y}, los[2] = {lo.x, lo.y}, his[2] = {hi.x, hi.y};
    for (int k = 0; k < 2; ++k) {
        // A direction parallel to the slab would divide by zero; it can hit when the origin
        // already lies between the two sides.
        if (std::fabs(ds[k]) < 1e-12f) {
            if (os[k] < los[k] || os[k] > his[k]) return false;
            continue;
        }
        float a = (los[k] - os[k]) / ds[k], b = (his[k] - os[k]) / ds[k];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

// Builds the query polygon in world coordinates. Unlike a collider, a thin query is widened, not
// refused: size 0 becomes 0.02 across. A non-finite size or centre returns false, which the
// callers turn into no results.
bool QueryBox(Vec2 center, Vec2 size, float angleDeg, b2PolygonShape& out) {
    float hx = std::max(std::fabs(size.x) * 0.5f, kMinExtent * 0.5f);
    float hy = std::max(std::fabs(size.y) * 0.5f, kMinExtent * 0.5f);
    if (!std::isfinite(hx) || !std::isfinite(hy) || !std::isfinite(center.x) || !std::isfinite(center.y))
        return false;
    out.SetAsBox(hx, hy, B(center), angleDeg * kDeg2Rad);
    return true;
}

// Triggers and non-triggers pass alike, since isTrigger is not consulted; the node's layer
// decides, read afresh for each query.
bool Candidate(BoxCollider2D* c, LayerMask mask) {
    return !c->IsDestroyed() && (LayerBit(c->node()->layer) & mask) != 0;
}

void SortByDistance(std::vector<RaycastHit2D>& hits) {
    StableSortSmall(hits, [](auto& a, auto& b) { return a.distance < b.distance; });
}

// The casts fill a list the caller keeps (cleared first), so a cast every frame does not allocate.
void RayHits(Vec2 origin, Vec2 direction, float distance, LayerMask mask, bool firstOnly,
             std::vector<RaycastHit2D>& hits) {
    hits.clear();
    Vec2 dir = direction.normalized();
    // With no direction there is no ray, so even a box around the origin is not reported; BoxHits
    // treats the same input as an overlap test.
    if (dir.sqrMagnitude() == 0) return;
    // An infinite distance times a zero direction component would be NaN, so it becomes a large
    // finite length.
    if (!std::isfinite(distance) || distance > kFarAway) distance = kFarAway;
    if (distance < 0) distance = 0;
    b2RayCastInput in;
    in.p1 = B(origin);
    in.p2 = B(origin + dir * distance);
    in.maxFraction = 1;
    // Shapes are built from world corners, so they need no transform of their own.
    b2Transform id;
    id.SetIdentity();
    for (LiveCollider& l : Live()) {
        BoxCollider2D* c = l.c;
        if (!Candidate(c, mask)) continue;
        const Box* bp = BoxOf(l);
        if (!bp || !SegmentTouches(origin, dir, distance, bp->lo, bp->hi)) continue;
        const Box& box = *bp;
        b2PolygonShape shape;
        ShapeOf(box, shape);
        RaycastHit2D h;
        if (shape.TestPoint(id, in.p1)) { // a ray that starts inside reports its origin
            // Box2D's polygon ray cast reports no hit from inside, so this case is made by hand,
            // with the normal facing back along the ray.
            h = {c, origin, -dir, 0, 0};
        } else {
            b2RayCastOutput out;
            if (distance <= 0 || !shape.RayCast(&out, in, id, 0)) continue;
            h = {c, origin + dir * (distance * out.fraction), V(out.normal), distance * out.fraction,
                 out.fraction};
        }
        hits.push_back(h);
    }
    // The list is in live order until here, so it has to be sorted before the cut to one keeps the
    // nearest.
    SortByDistance(hits);
    if (firstOnly && hits.size() > 1) hits.resize(1);
}

// Sweeps the query box over the colliders in two steps per collider: an overlap test at the start
// position, reported at distance 0, then a shape cast for those not yet touched. The overlap has
// to come first, because b2ShapeCast returns false for shapes that already overlap.
void BoxHits(Vec2 center, Vec2 size, float angleDeg, Vec2 direction, float distance, LayerMask mask,
             std::vector<RaycastHit2D>& hits) {
    hits.clear();
    b2PolygonShape query;
    if (!QueryBox(center, size, angleDeg, query)) return;
    Vec2 dir = direction.normalized();
    if (!std::isfinite(distance) || distance > kFarAway) distance = kFarAway;
    if (dir.sqrMagnitude() == 0 || distance < 0) distance = 0;
    b2Transform id;
    id.SetIdentity();
    // Bounds of everything the sweep can touch.
    Vec2 qlo = V(query.m_vertices[0]), qhi = qlo;
    for (int i = 1; i < 4; ++i) {
        Vec2 v = V(query.m_vertices[i]);
        qlo = {std::min(qlo.x, v.x), std::min(qlo.y, v.y)};
        qhi = {std::max(qhi.x, v.x), std::max(qhi.y, v.y)};
    }
    Vec2 slo = qlo, shi = qhi;
    if (distance > 0) {
        // The bounds stretch on the side of travel: x from -1 to 1 moved by 5 gives -1 to 6, moved
        // by -5 gives -6 to 1.
        Vec2 d = dir * distance;
        slo = {std::min(qlo.x, qlo.x + d.x), std::min(qlo.y, qlo.y + d.y)};
        shi = {std::max(qhi.x, qhi.x + d.x), std::max(qhi.y, qhi.y + d.y)};
    }
    for (LiveCollider& l : Live()) {
        BoxCollider2D* c = l.c;
        if (!Candidate(c, mask)) continue;
        const Box* bp = BoxOf(l);
        if (!bp || !Overlaps(bp->lo, bp->hi, slo, shi)) continue;
        const Box& box = *bp;
        b2PolygonShape shape;
        ShapeOf(box, shape);
        if (Overlaps(box.lo, box.hi, qlo, qhi) && b2TestOverlap(&shape, 0, &query, 0, id, id)) {
            b2Manifold m;
            b2CollidePolygons(&m, &shape, id, &query, id);
            b2WorldManifold wm;
            // Fallback for when the manifold comes back without points: the query's centre and the
            // reversed sweep direction, or a zero normal without one.
            Vec2 point = center, normal = dir.sqrMagnitude() > 0 ? -dir : Vec2{0, 0};
            if (m.pointCount > 0) {
                wm.Initialize(&m, id, shape.m_radius, id, query.m_radius);
                point = {0, 0};
                // Two boxes meeting along an edge can give two points; their mean is reported, so
                // (1, 0) and (1, 2) become (1, 1).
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
        // The proxies point into shape and query, which must outlive the cast. Only B has a
        // translation, so lambda is the share of the sweep covered before contact.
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
}

// The list behind the casts that report one hit (nothing they do calls back into the game).
std::vector<RaycastHit2D>& Scratch() {
    static auto* hits = new std::vector<RaycastHit2D>; // never destroyed: a cast may come at exit
    return *hits;
}

} // namespace

void BoxCollider2D::Reflect(Fields& f) {
    f("size", size);
    f("offset", offset);
    f("isTrigger", isTrigger);
}

void BoxCollider2D::OnEnable() {
    LiveCollider l{};
    l.c = this;
    Live().push_back(l);
}

void BoxCollider2D::OnDisable() {
    // remove_if keeps the remaining entries in their order, on which the order of equal results
    // rests.
    auto& v = Live();
    v.erase(std::remove_if(v.begin(), v.end(), [this](const LiveCollider& l) { return l.c == this; }),
            v.end());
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
    // Swapping these two reverses the winding while out[0] and its opposite corner stay: (0, 0),
    // (-1, 0), (-1, 1), (0, 1) sums to -2 and becomes (0, 0), (0, 1), (-1, 1), (-1, 0).
    if (area < 0) std::swap(out[1], out[3]);
}

SKY_REGISTER_COMPONENT(BoxCollider2D);

namespace Physics2D {

RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    // The list is shared by the single-hit casts and overwritten by the next one, so the hit is
    // copied out.
    auto& hits = Scratch();
    RayHits(origin, direction, distance, mask, true, hits);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    std::vector<RaycastHit2D> hits;
    RayHits(origin, direction, distance, mask, false, hits);
    return hits;
}

void RaycastAll(Vec2 origin, Vec2 direction, float distance, LayerMask mask, std::vector<RaycastHit2D>& out) {
    RayHits(origin, direction, distance, mask, false, out);
}

RaycastHit2D BoxCast(Vec2 center, Vec2 size, float angleDeg, Vec2 direction, float distance, LayerMask mask) {
    auto& hits = Scratch();
    BoxHits(center, size, angleDeg, direction, distance, mask, hits);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> BoxCastAll(Vec2 center, Vec2 size, float angleDeg, Vec2 direction, float distance,
                                     LayerMask mask) {
    std::vector<RaycastHit2D> hits;
    BoxHits(center, size, angleDeg, direction, distance, mask, hits);
    return hits;
}

void BoxCastAll(Vec2 center, Vec2 size, float angleDeg, Vec2 direction, float distance, LayerMask mask,
                std::vector<RaycastHit2D>& out) {
    BoxHits(center, size, angleDeg, direction, distance, mask, out);
}

std::vector<BoxCollider2D*> LiveColliders() {
    std::vector<BoxCollider2D*> out;
    out.reserve(Live().size());
    for (const LiveCollider& l : Live())
        out.push_back(l.c);
    return out;
}

std::vector<BoxCollider2D*> OverlapBoxAll(Vec2 center, Vec2 size, float angleDeg, LayerMask mask) {
    std::vector<BoxCollider2D*> out;
    b2PolygonShape query;
    if (!QueryBox(center, size, angleDeg, query)) return out;
    Vec2 qlo = V(query.m_vertices[0]), qhi = qlo;
    for (int i = 1; i < 4; ++i) {
        Vec2 v = V(query.m_vertices[i]);
        qlo = {std::min(qlo.x, v.x), std::min(qlo.y, v.y)};
        qhi = {std::max(qhi.x, v.x), std::max(qhi.y, v.y)};
    }
    b2Transform id;
    id.SetIdentity();
    // Nearest first, by the distance between the query's centre and the collider's centre.
    std::vector<std::pair<float, BoxCollider2D*>> byDist;
    for (LiveCollider& l : Live()) {
        if (!Candidate(l.c, mask)) continue;
        const Box* bp = BoxOf(l);
        if (!bp || !Overlaps(bp->lo, bp->hi, qlo, qhi)) continue;
        b2PolygonShape shape;
        ShapeOf(*bp, shape);
        if (!b2TestOverlap(&shape, 0, &query, 0, id, id)) continue;
        byDist.emplace_back(Vec2::Distance((bp->p[0] + bp->p[2]) * 0.5f, center), l.c);
    }
    // Stable, so colliders at equal distance stay in live order and the result repeats.
    std::stable_sort(byDist.begin(), byDist.end(), [](auto& x, auto& y) { return x.first < y.first; });
    out.reserve(byDist.size());
    for (auto& [d, c] : byDist)
        out.push_back(c);
    return out;
}

// The nearest is known once the overlaps are sorted, so the full list is built even for one
// answer.
BoxCollider2D* OverlapBox(Vec2 center, Vec2 size, float angleDeg, LayerMask mask) {
    auto all = OverlapBoxAll(center, size, angleDeg, mask);
    return all.empty() ? nullptr : all.front();
}

} // namespace Physics2D

} // namespace sky
