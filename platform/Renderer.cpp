// Shape helpers of the renderer, all built on DrawTriangles.
#include "platform/Renderer.h"

#include <algorithm>
#include <cmath>

namespace sky {

namespace {
void Tri(std::vector<Vertex>& v, Vec2 a, Vec2 b, Vec2 c, Color ca, Color cb, Color cc) {
    v.push_back({a, ca, {}});
    v.push_back({b, cb, {}});
    v.push_back({c, cc, {}});
}
// The last point joins the first, so n ring points give n triangles and the outline closes. The
// center must see the whole ring, or triangles overlap.
void Fan(std::vector<Vertex>& v, Vec2 center, const std::vector<Vec2>& ring, Color c) {
    for (size_t i = 0; i < ring.size(); ++i)
        Tri(v, center, ring[i], ring[(i + 1) % ring.size()], c, c, c);
}
Vec2& Canvas() {
    static Vec2 size{Renderer::kWidth, Renderer::kHeight};
    return size;
}
} // namespace

float Renderer::Width() {
    return Canvas().x;
}
float Renderer::Height() {
    return Canvas().y;
}
void Renderer::SetCanvas(Vec2 size) {
    Canvas() = {std::max(kWidth, size.x), std::max(kHeight, size.y)};
}

Vec2 Renderer::CanvasFor(Vec2 screen) {
    // Written as a negation so that NaN also falls back to the base size.
    if (!(screen.x > 0 && screen.y > 0)) return {kWidth, kHeight};
    const float aspect = std::clamp(screen.x / screen.y, 4.0f / 3.0f, 2.4f);
    // One side stays at its base size and the other grows to match the clamped shape; a 3000 by
    // 1000 screen counts as 2.4, not 3.
    if (aspect >= kWidth / kHeight) return {std::round(kHeight * aspect), kHeight};
    return {kWidth, std::round(kWidth / aspect)};
}

void Renderer::FillRect(Rect r, Color c) {
    if (r.w <= 0 || r.h <= 0 || c.a <= 0) return;
    Vec2 q[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    FillQuad(q, c);
}

// Corners go round the edge in order, since the quad is cut along p[0] to p[2]. The vertices live
// in the shared scratch_, so a DrawTriangles that called a helper using it would overwrite its own
// input.
void Renderer::FillQuad(const Vec2 p[4], Color c) {
    std::vector<Vertex>& v = scratch_;
    v.clear();
    Tri(v, p[0], p[1], p[2], c, c, c);
    Tri(v, p[0], p[2], p[3], c, c, c);
    DrawTriangles(v);
}

void Renderer::FillRoundRect(Rect r, float radius, Color c) {
    if (r.w <= 0 || r.h <= 0 || c.a <= 0) return;
    // Half the shorter side is the most two corners can share: a 100 by 20 rectangle asked for 30
    // gets 10.
    radius = std::min(radius, std::min(r.w, r.h) * 0.5f);
    if (radius <= 0.5f) {
        FillRect(r, c);
        return;
    }
    constexpr int kSeg = 6;
    std::vector<Vec2> ring;
    const Vec2 centers[4] = {{r.x + r.w - radius, r.y + radius},
                             {r.x + r.w - radius, r.y + r.h - radius},
                             {r.x + radius, r.y + r.h - radius},
                             {r.x + radius, r.y + radius}};
    // Each start angle belongs to the center at the same index, with y pointing down, so -90 is
    // straight up. Seven points at 15 degree steps make each corner, and this order keeps the
    // 28-point ring from crossing itself.
    const float start[4] = {-90, 0, 90, 180};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= kSeg; ++i) {
            float a = (start[k] + 90.0f * i / kSeg) * kDeg2Rad;
            ring.push_back(centers[k] + Vec2{std::cos(a), std::sin(a)} * radius);
        }
    std::vector<Vertex> v;
    Fan(v, r.center(), ring, c);
    DrawTriangles(v);
}

void Renderer::FillGradientRect(Rect r, Color top, Color bottom) {
    if (r.w <= 0 || r.h <= 0) return;
    std::vector<Vertex> v;
    Vec2 a{r.x, r.y}, b{r.x + r.w, r.y}, c{r.x + r.w, r.y + r.h}, d{r.x, r.y + r.h};
    Tri(v, a, b, c, top, top, bottom);
    Tri(v, a, c, d, top, bottom, bottom);
    DrawTriangles(v);
}

void Renderer::FillCircle(Vec2 center, float radius, Color c, int segments) {
    FillEllipse(center, {radius, radius}, 0, c, segments);
}

void Renderer::FillEllipse(Vec2 center, Vec2 radii, float rotationDeg, Color c, int segments) {
    if (radii.x <= 0 || radii.y <= 0 || c.a <= 0) return;
    segments = std::max(8, segments);
    float cr = std::cos(rotationDeg * kDeg2Rad), sr = std::sin(rotationDeg * kDeg2Rad);
    std::vector<Vec2> ring;
    ring.reserve(static_cast<size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        float a = 2 * kPi * i / segments;
        Vec2 p{std::cos(a) * radii.x, std::sin(a) * radii.y};
        // Scaling comes before rotation; turning the unit circle first would leave the ellipse
        // unrotated.
        ring.push_back(center + Vec2{p.x * cr - p.y * sr, p.x * sr + p.y * cr});
    }
    std::vector<Vertex> v;
    Fan(v, center, ring, c);
    DrawTriangles(v);
}

// Fans from pts[0], which suits convex shapes: 5 points give 3 triangles, fewer than 3 give none.
// It adds to out without clearing, so shapes can be batched.
void Renderer::AppendPolygon(std::vector<Vertex>& out, const std::vector<Vec2>& pts, Color c) {
    for (size_t i = 1; i + 1 < pts.size(); ++i)
        Tri(out, pts[0], pts[i], pts[i + 1], c, c, c);
}

void Renderer::FillPolygon(const std::vector<Vec2>& pts, Color c) {
    if (pts.size() < 3 || c.a <= 0) return;
    std::vector<Vertex>& v = scratch_;
    v.clear();
    AppendPolygon(v, pts, c);
    DrawTriangles(v);
}

void Renderer::DrawLine(Vec2 a, Vec2 b, float width, Color c) {
    Vec2 d = b - a;
    float len = d.magnitude();
    if (len < 1e-4f || width <= 0 || c.a <= 0) return;
    // Perpendicular to the line and half the width long: from (0,0) to (10,0) at width 2 it is
    // (0,1).
    Vec2 n = Vec2{-d.y, d.x} * (width * 0.5f / len);
    Vec2 q[4] = {a + n, b + n, b - n, a - n};
    FillQuad(q, c);
}

void Renderer::DrawClosedOutline(const std::vector<Vec2>& pts, float width, Color c) {
    if (pts.size() < 2 || width <= 0 || c.a <= 0) return;
    std::vector<Vertex>& v = scratch_;
    v.clear();
    for (size_t i = 0; i < pts.size(); ++i) {
        Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
        Vec2 d = b - a;
        float len = d.magnitude();
        // Coinciding neighbours, such as a first point repeated at the end, have no direction and
        // would divide by zero.
        if (len < 1e-4f) continue;
        Vec2 n = Vec2{-d.y, d.x} * (width * 0.5f / len);
        Vec2 q[4] = {a + n, b + n, b - n, a - n};
        Tri(v, q[0], q[1], q[2], c, c, c);
        Tri(v, q[0], q[2], q[3], c, c, c);
    }
    if (!v.empty()) DrawTriangles(v);
}

void Renderer::DrawRectOutline(Rect r, float width, Color c) {
    FillRect({r.x, r.y, r.w, width}, c);
    FillRect({r.x, r.y + r.h - width, r.w, width}, c);
    // The sides run between the two bars, so translucent corners are not blended twice. At a
    // height of 2 * width or less they are empty and FillRect drops them.
    FillRect({r.x, r.y + width, width, r.h - 2 * width}, c);
    FillRect({r.x + r.w - width, r.y + width, width, r.h - 2 * width}, c);
}

void Renderer::DrawImage(const Texture& tex, Rect dst, Color tint, bool grayscale) {
    // Only zero sizes stop here; a negative one swaps the corners while the texture coordinates
    // stay with them.
    if (dst.w == 0 || dst.h == 0) return;
    std::vector<Vertex> v = {
        {{dst.x, dst.y}, tint, {0, 0}},
        {{dst.x + dst.w, dst.y}, tint, {1, 0}},
        {{dst.x + dst.w, dst.y + dst.h}, tint, {1, 1}},
        {{dst.x, dst.y}, tint, {0, 0}},
        {{dst.x + dst.w, dst.y + dst.h}, tint, {1, 1}},
        {{dst.x, dst.y + dst.h}, tint, {0, 1}},
    };
    DrawTriangles(v, &tex, grayscale);
}

} // namespace sky
