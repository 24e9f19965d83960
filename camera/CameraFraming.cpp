#include "camera/CameraFraming.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace framing {

namespace {

// An interval of view centres along one axis; empty when lo > hi.
struct Span {
    float lo, hi;
    bool empty() const { return lo > hi; }
};
Span Meet(Span a, Span b) {
    return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)};
}

// The centres (one axis) at which [b0, b1] lies between the fractions f0 and f1 of a view of half
// extent `half` on that axis.
Span Inside(float b0, float b1, float f0, float f1, float half) {
    return {b1 + half - f1 * 2 * half, b0 + half - f0 * 2 * half};
}

// The centres at which the view's band between the fractions f0 and f1 stays within [lo, hi], or
// covers it once the band is the larger.
Span Within(float lo, float hi, float f0, float f1, float half) {
    Span s{lo + half - f0 * 2 * half, hi + half - f1 * 2 * half};
    if (s.empty()) std::swap(s.lo, s.hi);
    return s;
}

struct Area {
    Span x, y;
};

Area Clamp(const Stage& stage, float size, float aspect, const SafeArea& safe) {
    const ScreenRect c = safe.Column();
    const float hw = size * aspect;
    // Fighters on the floor at both sides can only stand clear of the controls if the floor rises
    // to the controls' top: the view may sink below the floor by that much.
    float sink = 0;
    for (const ScreenRect& b : safe.blocked)
        sink = std::max(sink, std::min(b.y1, safe.area.y1) - safe.area.y0);
    return {Within(stage.left - Stage::kSideMargin, stage.right + Stage::kSideMargin, c.x0, c.x1, hw),
            Within(stage.ground - Stage::kGroundMargin - sink * 2 * size, stage.sky + Stage::kSkyMargin, c.y0,
                   c.y1, size)};
}

Area Placing(const Body& b, const ScreenRect& f, float size, float aspect) {
    const float hw = size * aspect;
    return {Inside(b.centre.x - b.half.x, b.centre.x + b.half.x, f.x0, f.x1, hw),
            Inside(b.centre.y - b.half.y, b.centre.y + b.half.y, f.y0, f.y1, size)};
}

sky::Vec2 Ideal(const Body& a, const Body& b, float size, float aspect, const SafeArea& safe) {
    const float hw = size * aspect;
    const float x0 = std::min(a.centre.x - a.half.x, b.centre.x - b.half.x);
    const float x1 = std::max(a.centre.x + a.half.x, b.centre.x + b.half.x);
    const float y0 = std::min(a.centre.y - a.half.y, b.centre.y - b.half.y);
    const float y1 = std::max(a.centre.y + a.half.y, b.centre.y + b.half.y);
    const float fx = (safe.area.x0 + safe.area.x1) / 2, fy = (safe.area.y0 + safe.area.y1) / 2;
    return {(x0 + x1) / 2 + hw - fx * 2 * hw, (y0 + y1) / 2 + size - fy * 2 * size};
}

// Half-heights tried, from minSize up in steps of 1 %, ending exactly at maxSize.
template <class Fn> bool ForEachSize(float minSize, float maxSize, Fn&& fn) {
    for (float s = minSize; s < maxSize; s *= 1.01f)
        if (fn(s)) return true;
    return fn(maxSize);
}

} // namespace

std::vector<ScreenRect> SafeArea::FreeRects() const {
    std::vector<ScreenRect> out;
    FreeRects(out);
    return out;
}

void SafeArea::FreeRects(std::vector<ScreenRect>& out) const {
    out.clear();
    thread_local std::vector<std::pair<float, float>> cuts; // kept between calls
    // The bands start at the area's bottom and at the top of every control inside the area.
    for (size_t i = 0; i <= blocked.size(); ++i) {
        const float yb = i == 0 ? area.y0 : blocked[i - 1].y1;
        if (i > 0 && !(yb > area.y0 && yb < area.y1)) continue;
        // Controls that still stand above this bottom cut the band into intervals.
        cuts.clear();
        for (const ScreenRect& b : blocked)
            if (b.y1 > yb && b.x1 > area.x0 && b.x0 < area.x1) cuts.emplace_back(b.x0, b.x1);
        std::sort(cuts.begin(), cuts.end());
        float x = area.x0;
        for (auto [c0, c1] : cuts) {
            if (c0 > x) out.push_back({x, yb, c0, area.y1});
            x = std::max(x, c1);
        }
        if (x < area.x1) out.push_back({x, yb, area.x1, area.y1});
    }
}

ScreenRect SafeArea::Column() const {
    ScreenRect c = area;
    for (const ScreenRect& b : blocked) {
        if ((b.x0 + b.x1) / 2 < 0.5f)
            c.x0 = std::max(c.x0, b.x1);
        else
            c.x1 = std::min(c.x1, b.x0);
    }
    if (c.x1 <= c.x0) c.x0 = c.x1 = (area.x0 + area.x1) / 2;
    return c;
}

WorldRect Extent(View v, float aspect) {
    const float hw = v.size * aspect;
    return {v.centre.x - hw, v.centre.y - v.size, v.centre.x + hw, v.centre.y + v.size};
}

bool Fits(const Body& b, View v, float aspect, const SafeArea& safe) {
    thread_local std::vector<ScreenRect> free;
    safe.FreeRects(free);
    return Fits(b, v, aspect, free);
}

bool Fits(const Body& b, View v, float aspect, const std::vector<ScreenRect>& free) {
    for (const ScreenRect& f : free) {
        Area p = Placing(b, f, v.size, aspect);
        // A thousandth of a unit of slack absorbs rounding at the rectangle's edge.
        constexpr float e = 1e-3f;
        if (v.centre.x >= p.x.lo - e && v.centre.x <= p.x.hi + e && v.centre.y >= p.y.lo - e &&
            v.centre.y <= p.y.hi + e)
            return true;
    }
    return false;
}

float MaxSize(const Stage& stage, float aspect, const SafeArea& safe) {
    const ScreenRect a = safe.area, c = safe.Column();
    const float w = stage.right - stage.left + 2 * Stage::kSideMargin;
    const float h = stage.sky - stage.ground + Stage::kSkyMargin + Stage::kGroundMargin;
    const float widest = std::max({a.width(), a.x1 - c.x0, c.x1 - a.x0});
    const float fit =
        std::max(w / (2 * aspect * std::max(widest, 0.05f)), h / (2 * std::max(a.height(), 0.05f)));
    // A little room beyond the stage margins, for bodies that stand at its very edge.
    return fit * 1.2f;
}

View Frame(const Body& a, const Body& b, float minSize, float maxSize, float aspect, const Stage& stage,
           const SafeArea& safe) {
    thread_local std::vector<ScreenRect> free; // kept between calls: no allocation in a steady frame
    safe.FreeRects(free);
    View best{};
    ForEachSize(minSize, std::max(minSize, maxSize), [&](float s) {
        const sky::Vec2 want = Ideal(a, b, s, aspect, safe);
        const Area limit = Clamp(stage, s, aspect, safe);
        float bestDist = std::numeric_limits<float>::infinity();
        for (const ScreenRect& fa : free) {
            const Area pa = Placing(a, fa, s, aspect);
            for (const ScreenRect& fb : free) {
                const Area pb = Placing(b, fb, s, aspect);
                const Span x = Meet(Meet(pa.x, pb.x), limit.x), y = Meet(Meet(pa.y, pb.y), limit.y);
                if (x.empty() || y.empty()) continue;
                const sky::Vec2 c{sky::Clamp(want.x, x.lo, x.hi), sky::Clamp(want.y, y.lo, y.hi)};
                const float d = (c - want).sqrMagnitude();
                if (d < bestDist) {
                    bestDist = d;
                    best = {c, s};
                }
            }
        }
        if (bestDist < std::numeric_limits<float>::infinity()) return true;
        best = {{sky::Clamp(want.x, std::min(limit.x.lo, limit.x.hi), std::max(limit.x.lo, limit.x.hi)),
                 sky::Clamp(want.y, std::min(limit.y.lo, limit.y.hi), std::max(limit.y.lo, limit.y.hi))},
                s};
        return false;
    });
    return best;
}

float SizeToFitAt(sky::Vec2 centre, const Body& a, const Body& b, float minSize, float maxSize, float aspect,
                  const SafeArea& safe) {
    float found = std::max(minSize, maxSize);
    thread_local std::vector<ScreenRect> free; // once, not at every size tried; kept between calls
    safe.FreeRects(free);
    ForEachSize(minSize, std::max(minSize, maxSize), [&](float s) {
        if (!Fits(a, {centre, s}, aspect, free) || !Fits(b, {centre, s}, aspect, free)) return false;
        found = s;
        return true;
    });
    return found;
}

} // namespace framing
