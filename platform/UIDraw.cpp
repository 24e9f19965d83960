// Drawing of the UI widgets: canvases walk their tree, images build their shape (with fill and
// outline) as triangles in the widget's frame, labels wrap and align their text.
#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Skeleton.h"
#include "platform/UI.h"
#include "platform/UIInternal.h"

namespace sky {

namespace uidetail {

// The weights sum to 1, so greys keep their brightness: pure red becomes 0.299 in each channel,
// white stays 1. Alpha passes through.
Color Gray(Color c) {
    float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return {l, l, l, c.a};
}

std::vector<Vec2> RectPoly(Rect r) {
    return {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
}

// The five points must stay convex, because FillConvex fans them from the first one. The top 6% of
// the rectangle stays empty.
std::vector<Vec2> GemPoly(Rect r) {
    // A cut gem: a flat table on top, wide shoulders, one point at the bottom (counter-clockwise,
    // y up, as RectPoly).
    return {{r.x + r.w * 0.5f, r.y},
            {r.x + r.w, r.y + r.h * 0.62f},
            {r.x + r.w * 0.76f, r.y + r.h * 0.94f},
            {r.x + r.w * 0.24f, r.y + r.h * 0.94f},
            {r.x, r.y + r.h * 0.62f}};
}

std::vector<Vec2> RoundRectPoly(Rect r, float radius, float frameScale) {
    // The radius is held to half the shorter side, or the corner centres would cross. A 100x20 box
    // with radius 30 gets 10, which makes a pill.
    float rad = std::min(radius, std::min(r.w, r.h) * 0.5f);
    if (rad <= 0.5f) return RectPoly(r);
    // Segments per corner grow with the drawn size: radius 8 at scale 1 gives 2 + 3 = 5, and from
    // a scaled radius of 36 the count stays at 12.
    int seg = std::clamp(static_cast<int>(rad * frameScale / 4) + 3, 3, 12);
    std::vector<Vec2> out;
    // Corner centres counter-clockwise from the lower right, each swept through its quarter.
    const Vec2 centres[4] = {{r.x + r.w - rad, r.y + rad},
                             {r.x + r.w - rad, r.y + r.h - rad},
                             {r.x + rad, r.y + r.h - rad},
                             {r.x + rad, r.y + rad}};
    for (int c = 0; c < 4; ++c) {
        float a0 = -90.0f + 90.0f * static_cast<float>(c);
        // Both ends of the quarter are emitted, so the straight sides appear by joining one
        // corner's last point to the next corner's first. In a pill some of those points coincide,
        // which Outline has to filter out.
        for (int i = 0; i <= seg; ++i) {
            float a = (a0 + 90.0f * static_cast<float>(i) / static_cast<float>(seg)) * kDeg2Rad;
            out.push_back({centres[c].x + std::cos(a) * rad, centres[c].y + std::sin(a) * rad});
        }
    }
    return out;
}

std::vector<Vec2> EllipsePoly(Rect r, float frameScale) {
    // A circle 60 units across at scale 1 gets 10 + 12 = 22 points. The limits are 16 for tiny
    // ones and 72 from 360 scaled units up.
    int seg = std::clamp(static_cast<int>(std::max(r.w, r.h) * frameScale / 6) + 12, 16, 72);
    std::vector<Vec2> out;
    Vec2 c = r.center();
    // The start point is not repeated at the end; code that needs a closed loop wraps the index
    // itself.
    for (int i = 0; i < seg; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(seg);
        out.push_back({c.x + std::cos(a) * r.w * 0.5f, c.y + std::sin(a) * r.h * 0.5f});
    }
    return out;
}

// Keeps the part of the polygon where dot(p, n) <= d, walking the edges once and preserving their
// order. A convex input gives a convex result, and one wholly outside gives an empty list.
std::vector<Vec2> ClipHalfPlane(const std::vector<Vec2>& poly, Vec2 n, float d) {
    std::vector<Vec2> out;
    size_t count = poly.size();
    for (size_t i = 0; i < count; ++i) {
        Vec2 a = poly[i], b = poly[(i + 1) % count];
        float da = Vec2::Dot(a, n) - d, db = Vec2::Dot(b, n) - d;
        if (da <= 0) out.push_back(a);
        // Adds the crossing point of an edge that changes sides: with da = -3 and db = 1 it lies
        // 3/4 of the way from a to b. The comparisons are strict because a vertex exactly on the
        // line was already kept by the test above.
        if ((da < 0 && db > 0) || (da > 0 && db < 0)) out.push_back(a + (b - a) * (da / (da - db)));
    }
    return out;
}

namespace {
// Where a ray from c along dir leaves the convex polygon.
Vec2 RayExit(const std::vector<Vec2>& poly, Vec2 c, Vec2 dir) {
    float best = -1;
    for (size_t i = 0; i < poly.size(); ++i) {
        Vec2 p = poly[i], e = poly[(i + 1) % poly.size()] - p;
        float den = dir.x * e.y - dir.y * e.x;
        // An edge parallel to the ray has no single crossing and would divide by almost zero.
        if (std::fabs(den) < 1e-9f) continue;
        Vec2 w = p - c;
        // Solves c + dir * t = p + e * s with cross products: t is the distance along the ray, s
        // the position along the edge (0..1).
        float t = (w.x * e.y - w.y * e.x) / den;
        float s = (w.x * dir.y - w.y * dir.x) / den;
        // The small slack on s stops a ray aimed at a corner from slipping between its two edges
        // through rounding.
        if (t >= 0 && s >= -1e-4f && s <= 1 + 1e-4f && (best < 0 || t < best)) best = t;
    }
    return best < 0 ? c : c + dir * best;
}
} // namespace

// Returns the open border of a pie slice around c, clockwise from startDeg: the exit point of the
// first ray, the polygon's vertices within the sweep, then the exit point of the last ray. For a
// 100x100 square at the origin, start 90 and sweep 90 give (50,100), (100,100), (50 + 50,50).
std::vector<Vec2> RadialRing(const std::vector<Vec2>& poly, Vec2 c, float startDeg, float sweepDeg) {
    struct At {
        float along;
        Vec2 p;
    };
    std::vector<At> pts;
    auto dirOf = [](float deg) { return Vec2{std::cos(deg * kDeg2Rad), std::sin(deg * kDeg2Rad)}; };
    pts.push_back({0, RayExit(poly, c, dirOf(startDeg))});
    for (Vec2 v : poly) {
        float ang = std::atan2(v.y - c.y, v.x - c.x) * kRad2Deg;
        // The 720 keeps the argument of fmod positive for the start angles Image passes, since
        // fmod keeps the sign of its input. Start 90 and a vertex at 45 degrees give 45.
        float along = std::fmod(startDeg - ang + 720.0f, 360.0f); // clockwise distance from the start
        // Vertices lying on either ray are left out, because the ray exits already supply those
        // points.
        if (along > 1e-3f && along < sweepDeg - 1e-3f) pts.push_back({along, v});
    }
    pts.push_back({sweepDeg, RayExit(poly, c, dirOf(startDeg - sweepDeg))});
    // The polygon runs counter-clockwise from an arbitrary vertex, so the points must be put in
    // clockwise order before FillFan joins neighbours.
    std::stable_sort(pts.begin(), pts.end(), [](const At& a, const At& b) { return a.along < b.along; });
    std::vector<Vec2> out;
    for (auto& a : pts)
        out.push_back(a.p);
    return out;
}

namespace {
Vertex MakeVertex(const UIFrame& f, Vec2 p, Color c, Rect uv) {
    Vec2 u{0, 0};
    // Texture coordinates come from the position inside uv, so a clipped shape shows the matching
    // part of the sprite instead of squeezing it. v is flipped because the frame's y points up: a
    // point on the top edge gets v = 0. An empty rectangle leaves (0, 0).
    if (uv.w > 0 && uv.h > 0) u = {(p.x - uv.x) / uv.w, 1 - (p.y - uv.y) / uv.h};
    return {f.ToScreen(p), c, u};
}
} // namespace

void FillConvex(Renderer& r, const UIFrame& f, const std::vector<Vec2>& poly, Color c, const Texture* tex,
                Rect uvRect, bool grayscale) {
    // Clipping can leave fewer than three points, which have no area to draw.
    if (poly.size() < 3 || c.a <= 0) return;
    std::vector<Vertex> v;
    v.reserve((poly.size() - 2) * 3);
    // A fan from poly[0] turns n points into n - 2 triangles; this covers the shape correctly only
    // when it is convex.
    for (size_t i = 1; i + 1 < poly.size(); ++i) {
        v.push_back(MakeVertex(f, poly[0], c, uvRect));
        v.push_back(MakeVertex(f, poly[i], c, uvRect));
        v.push_back(MakeVertex(f, poly[i + 1], c, uvRect));
    }
    r.DrawTriangles(v, tex, grayscale);
}

// Unlike FillConvex, this fans from a given centre and does not join the last ring point to the
// first, so a slice wider than half a turn, which is not convex, still fills properly. A ring of k
// points gives k - 1 triangles.
void FillFan(Renderer& r, const UIFrame& f, Vec2 centre, const std::vector<Vec2>& ring, Color c,
             const Texture* tex, Rect uvRect, bool grayscale) {
    if (ring.size() < 2 || c.a <= 0) return;
    std::vector<Vertex> v;
    v.reserve((ring.size() - 1) * 3);
    for (size_t i = 0; i + 1 < ring.size(); ++i) {
        v.push_back(MakeVertex(f, centre, c, uvRect));
        v.push_back(MakeVertex(f, ring[i], c, uvRect));
        v.push_back(MakeVertex(f, ring[i + 1], c, uvRect));
    }
    r.DrawTriangles(v, tex, grayscale);
}

// Strokes the closed polygon with one quad per edge, centred on the edge, so half the width falls
// outside the shape.
void Outline(Renderer& r, const UIFrame& f, const std::vector<Vec2>& poly, float width, Color c) {
    if (poly.size() < 2 || c.a <= 0 || width <= 0) return;
    // Drop repeated points (a pill's corners meet): they have no direction.
    std::vector<Vec2> pts;
    for (Vec2 p : poly)
        if (pts.empty() || (p - pts.back()).sqrMagnitude() > 1e-6f) pts.push_back(p);
    // The loop is closed, so a last point equal to the first would also make an edge without
    // length.
    while (pts.size() > 1 && (pts.front() - pts.back()).sqrMagnitude() <= 1e-6f)
        pts.pop_back();
    size_t n = pts.size();
    if (n < 2) return;
    float hw = width * 0.5f;
    // How far each edge runs past a vertex so neighbouring edges meet in a mitre.
    auto extension = [&](size_t i) {
        Vec2 in = (pts[i] - pts[(i + n - 1) % n]).normalized(),
             out = (pts[(i + 1) % n] - pts[i]).normalized();
        // Rounding can push the dot product just past 1, where acos would return NaN.
        float cosTurn = Clamp(Vec2::Dot(in, out), -1, 1);
        float half = std::acos(cosTurn) * 0.5f;
        // At a square corner the half turn is 45 degrees and tan is 1, so a width of 2 extends
        // each edge by 1. The cap at the full width stops sharp corners from growing long spikes.
        return std::min(hw * std::tan(half), hw * 2);
    };
    std::vector<Vertex> v;
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = pts[i], b = pts[(i + 1) % n];
        Vec2 d = (b - a).normalized();
        Vec2 nrm{-d.y * hw, d.x * hw};
        Vec2 a0 = a - d * extension(i), b0 = b + d * extension((i + 1) % n);
        Vec2 q[4] = {a0 + nrm, b0 + nrm, b0 - nrm, a0 - nrm};
        for (int k : {0, 1, 2, 0, 2, 3})
            v.push_back({f.ToScreen(q[k]), c, {0, 0}});
    }
    r.DrawTriangles(v);
}

} // namespace uidetail

using namespace uidetail;

// ---- canvas ----

void Canvas::Render(RenderContext& ctx) {
    if (!isActiveAndEnabled()) return;
    Renderer& r = ctx.r;
    const Rect screen{0, 0, Renderer::Width(), Renderer::Height()};
    Walk(node(), [&](Node* n, const UIFrame& f, const GroupState& s) {
        // Returning skips only this node's own drawing; the callback gives Walk no result to act
        // on.
        if (s.alpha <= 0.002f) return;
        Rect b = f.CanvasBounds();
        if (b.x > screen.w || b.y > screen.h || b.x + b.w < 0 || b.y + b.h < 0) return; // nothing of it shows
        Color tint = Color::white();
        // The button's tint reaches the Image and Text components on the same node, not a
        // CanvasDrawable. Not being clickable wins over being pressed, and a disabled Button
        // component leaves the tint white.
        if (auto* btn = n->GetComponent<Button>(); btn && btn->enabled())
            tint = !btn->IsClickable() ? btn->disabledTint
                   : btn->pressed      ? btn->pressedTint
                                       : btn->normalTint;
        for (auto& c : n->components()) {
            if (!c->enabled()) continue;
            // Set again before each component, so a blend mode changed while drawing one does not
            // carry over to the next.
            r.SetBlend(Blend::Alpha);
            if (auto* img = ComponentCast<Image>(c.get()))
                img->Draw(r, f, s.alpha, tint);
            else if (auto* txt = ComponentCast<Text>(c.get()))
                txt->Draw(r, f, s.alpha, tint);
            else if (auto* d = ComponentCast<CanvasDrawable>(c.get()))
                d->DrawOnCanvas(r, f, s.alpha);
        }
        // Called after the node's own components so that what it draws lies above them; nodes
        // visited later can still cover it.
        DrawFocus(r, n, f, s.alpha);
    });
    r.SetBlend(Blend::Alpha);
}

// ---- image ----

void Image::Draw(Renderer& r, Rect screenRect, float alpha) {
    UIFrame f;
    f.local = {0, 0, screenRect.w, screenRect.h};
    f.m[4] = screenRect.x;
    // Screen rectangles have their origin at the top-left with y down, while the frame needs the
    // lower edge measured from the bottom. At height 720, a rectangle with y = 100 and h = 50
    // gives 720 - 150 = 570.
    f.m[5] = Renderer::Height() - (screenRect.y + screenRect.h);
    Draw(r, f, alpha);
}

void Image::Draw(Renderer& r, const UIFrame& frame, float alpha, Color tint) {
    Rect L = frame.local;
    if (L.w <= 0 || L.h <= 0) return;
    Color c{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * alpha};
    // The outline follows the group alpha but not the tint, so a pressed or disabled button keeps
    // its outline colour.
    Color line = outline.WithAlpha(outline.a * alpha);
    // A sprite path makes this a sprite whatever shape says.
    bool isSprite = shape == Shape::Sprite || !sprite.empty();
    const Texture* tex = isSprite ? texture() : nullptr;
    // A missing sprite draws nothing at all, not even a plain rectangle or the outline.
    if (isSprite && !tex) return;

    Rect dr = L;
    // Fits the image inside the box and centres it on the spare axis: a 200x100 texture in a
    // 100x100 box becomes 100x50, raised by 25. Fill and outline then use this smaller rectangle.
    if (tex && preserveAspect && tex->width > 0 && tex->height > 0) {
        float aspect = static_cast<float>(tex->width) / static_cast<float>(tex->height);
        if (L.w / L.h > aspect)
            dr = {L.x + (L.w - L.h * aspect) * 0.5f, L.y, L.h * aspect, L.h};
        else
            dr = {L.x, L.y + (L.h - L.w / aspect) * 0.5f, L.w, L.w / aspect};
    }
    float sc = frame.Scale();
    std::vector<Vec2> poly = shape == Shape::RoundRect && !isSprite ? RoundRectPoly(dr, cornerRadius, sc)
                             : shape == Shape::Circle && !isSprite  ? EllipsePoly(dr, sc)
                             : shape == Shape::Gem && !isSprite     ? GemPoly(dr)
                                                                    : RectPoly(dr);
    // A texture can only be greyed by the renderer as it is drawn; an untextured shape is greyed
    // through its colour.
    bool gray = grayscale && tex;
    if (grayscale && !tex) c = Gray(c);

    float amount = Clamp01(fillAmount);
    if (amount >= 1) {
        FillConvex(r, frame, poly, c, tex, dr, gray);
    } else if (amount > 0) {
        if (fillMethod == FillMethod::Radial360) {
            static constexpr float kStart[4] = {-90, 0, 90, 180}; // bottom, right, top, left
            // Wraps any integer into 0..3, negatives included: % keeps the sign, so -1 becomes 3.
            float start = kStart[((fillOrigin % 4) + 4) % 4];
            Vec2 centre = dr.center();
            FillFan(r, frame, centre, RadialRing(poly, centre, start, 360 * amount), c, tex, dr, gray);
        } else {
            // A box from 0 to 200 filled to 0.25 keeps x <= 50 from origin 0. From origin 1 the
            // axis and the limit are both negated, -x <= -150, which keeps x >= 150.
            bool horizontal = fillMethod == FillMethod::Horizontal;
            float lo = horizontal ? dr.x : dr.y, len = horizontal ? dr.w : dr.h;
            Vec2 axis = horizontal ? Vec2{1, 0} : Vec2{0, 1};
            // Origin 0 fills from the left / bottom, 1 from the right / top.
            auto part = fillOrigin == 1 ? ClipHalfPlane(poly, -axis, -(lo + len * (1 - amount)))
                                        : ClipHalfPlane(poly, axis, lo + len * amount);
            FillConvex(r, frame, part, c, tex, dr, gray);
        }
    }
    // Traces the whole shape, not the filled part, so a bar at zero still shows its frame.
    if (line.a > 0) Outline(r, frame, poly, 2.0f, line);
}

// ---- text ----

const std::vector<std::string>& Text::Lines(Renderer& r, float width, float size) {
    if (size <= 0) size = fontSize;
    // Only the last layout is cached. A call with another width or size rewrites lines_, so the
    // returned reference must not be relied on across calls to Lines, FittedSize or FitsIn.
    if (text == wrappedText_ && width == wrappedWidth_ && size == wrappedSize_ && bold == wrappedBold_)
        return lines_;
    wrappedText_ = text;
    wrappedWidth_ = width;
    wrappedSize_ = size;
    wrappedBold_ = bold;
    lines_.clear();
    size_t start = 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        // Greedy word wrap; a word wider than the box keeps a line of its own.
        std::string line;
        size_t i = 0;
        // Using <= gives an empty paragraph or a trailing space one more pass with an empty word.
        // Blank lines therefore stay in the list and count towards the text's height.
        while (i <= para.size()) {
            size_t sp = para.find(' ', i);
            if (sp == std::string::npos) sp = para.size();
            std::string word = para.substr(i, sp - i);
            std::string candidate = line.empty() ? word : line + " " + word;
            // A width of 0 turns wrapping off, which FittedSize uses to test unbroken lines. The
            // first word on a line is taken without measuring.
            if (!line.empty() && width > 0 && r.MeasureText(candidate, size, bold).x > width) {
                lines_.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            i = sp + 1;
        }
        lines_.push_back(line);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines_;
}

namespace {
bool BlockFits(Renderer& r, const std::vector<std::string>& lines, float size, bool bold, Vec2 box) {
    float lineH = r.MeasureText("Ag", size, bold).y;
    // Half a unit of slack absorbs rounding in the measurements: three lines of 20 still fit a box
    // 59.6 high.
    if (lineH * static_cast<float>(lines.size()) > box.y + 0.5f) return false;
    for (const auto& l : lines)
        if (r.MeasureText(l, size, bold).x > box.x + 0.5f) return false;
    return true;
}
} // namespace

float Text::FittedSize(Renderer& r, Vec2 box) {
    if (minFontSize <= 0 || minFontSize >= fontSize || text.empty()) return fontSize;
    // A text that fits at its size keeps it, wrapped or not.
    if (BlockFits(r, Lines(r, box.x, fontSize), fontSize, bold, box)) return fontSize;
    // Otherwise the largest size at which no line has to break (a name stays on one line) ...
    for (float size = fontSize - 1; size >= minFontSize; size -= 1)
        if (BlockFits(r, Lines(r, 0, size), size, bold, box)) return size;
    // ... else the largest at which the wrapped text fits, down to the minimum.
    float size = fontSize;
    // Stops at the last whole step not below the minimum, whether or not the text fits there: from
    // 28 with a minimum of 10.5 the smallest size is 11.
    while (size - 1 >= minFontSize && !BlockFits(r, Lines(r, box.x, size), size, bold, box))
        size -= 1;
    return size;
}

bool Text::FitsIn(Renderer& r, Vec2 box) {
    if (text.empty()) return true;
    float size = FittedSize(r, box);
    // Tested again because FittedSize also returns a size when nothing fits, or when shrinking is
    // off.
    return BlockFits(r, Lines(r, box.x, size), size, bold, box);
}

void Text::Draw(Renderer& r, const UIFrame& frame, float alpha, Color tint) {
    Color c{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * alpha};
    float sc = frame.Scale();
    if (text.empty() || c.a <= 0 || sc < 0.02f || fontSize <= 0) return;
    Rect L = frame.local;
    Layout& lay = layout_;
    // Measurements depend on the renderer and its text scale, so both belong to the key. Colour,
    // alpha, alignment and rotation do not, and animating them causes no new fitting.
    if (lay.renderer != &r || lay.scale != r.TextScale() || lay.box.x != L.w || lay.box.y != L.h ||
        lay.fontSize != fontSize || lay.minFontSize != minFontSize || lay.bold != bold || lay.text != text) {
        lay.renderer = &r;
        lay.scale = r.TextScale();
        lay.box = {L.w, L.h};
        lay.fontSize = fontSize;
        lay.minFontSize = minFontSize;
        lay.bold = bold;
        lay.text = text;
        // The fit is made in the widget's own units; the frame's scale is applied only when
        // drawing, so a node that grows or shrinks keeps its line breaks.
        lay.size = FittedSize(r, {L.w, L.h});
        lay.lineH = r.MeasureText("Ag", lay.size, bold).y;
    }
    const float size = lay.size;
    // Must follow FittedSize, which may have left the line cache at another size or with wrapping
    // off.
    const auto& lines = Lines(r, L.w, size);
    float lineH = lay.lineH;
    float blockH = lineH * static_cast<float>(lines.size());
    float x = align == HAlign::Left ? L.x : align == HAlign::Center ? L.x + L.w * 0.5f : L.x + L.w;
    // y points up, so the block starts at its top and runs down: in a box of height 100, a
    // middle-aligned block of 40 spans 70 to 30 above the lower edge.
    float top = valign == VAlign::Top      ? L.y + L.h
                : valign == VAlign::Middle ? L.y + (L.h + blockH) * 0.5f
                                           : L.y + blockH;
    float angle = frame.RotationDeg();
    auto drawAll = [&](Vec2 offset, Color col) {
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].empty()) continue;
            // Each line's position goes through the frame separately, so the lines stay stacked
            // along the widget's own axis when it is rotated.
            Vec2 p = frame.ToScreen(Vec2{x, top - lineH * static_cast<float>(i)} + offset);
            r.DrawTextRotated(lines[i], p, size * sc, col, angle, align, VAlign::Top, bold);
        }
    };
    // Drawn first so the text covers it. The offset is in frame units, right and down, and turns
    // with the widget.
    if (shadow.a > 0) drawAll({2, -2}, shadow.WithAlpha(shadow.a * alpha));
    drawAll({0, 0}, c);
}

// ---- text field ----

void TextInput::DrawOnCanvas(Renderer& r, const UIFrame& frame, float alpha) {
    Rect L = frame.local;
    float sc = frame.Scale();
    if (L.w <= 0 || L.h <= 0 || sc < 0.02f) return;
    const float pad = 12;
    float room = std::max(0.0f, L.w - 2 * pad);
    bool empty = text.empty();
    std::string shown = empty ? placeholder : text;
    // A long entry shows its end, where the caret is.
    while (!empty && !shown.empty() && r.MeasureText(shown, fontSize).x > room) {
        size_t cut = 1;
        // UTF-8 continuation bytes look like 10xxxxxx; taking them along removes a whole
        // character, such as both bytes of an accented letter, and never leaves half of one.
        while (cut < shown.size() && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80)
            ++cut;
        shown.erase(0, cut);
    }
    Color col = textColor.WithAlpha(textColor.a * alpha * (empty ? 0.45f : 1.0f));
    Vec2 at{L.x + pad, L.y + L.h * 0.5f};
    r.DrawTextRotated(shown, frame.ToScreen(at), fontSize * sc, col, frame.RotationDeg(), HAlign::Left,
                      VAlign::Middle);
    // The caret shows during the first half of each second. It stands after the visible text, or
    // at the start while the placeholder is shown.
    if (focused && std::fmod(Time().unscaledTime, 1.0f) < 0.5f) {
        float cx = at.x + (empty ? 0 : r.MeasureText(shown, fontSize).x) + 2;
        float h = fontSize * 0.6f;
        FillConvex(r, frame, RectPoly({cx, at.y - h, 2, 2 * h}), textColor.WithAlpha(textColor.a * alpha));
    }
}

} // namespace sky

namespace sky {

void UIPuppet::DrawOnCanvas(Renderer& r, const UIFrame& frame, float alpha) {
    auto* anim = GetComponent<SkeletonAnimation>();
    float sc = frame.Scale();
    if (!anim || alpha <= 0 || sc < 0.02f) return;
    Rect L = frame.local;
    Vec2 origin{L.x + L.w * 0.5f + offset.x, L.y + offset.y};
    auto toScreen = [&](Vec2 q) {
        // Mirroring happens about the skeleton's origin, before the offset is added, so turning
        // the puppet round does not move it.
        return frame.ToScreen({origin.x + (flipX ? -q.x : q.x) * scale, origin.y + q.y * scale});
    };
    if (aura.a > 0) {
        // Rings from wide and faint to close and brighter: a glow without a texture.
        Vec2 centre = toScreen({0, 0}); // around the skeleton's origin (the hips)
        // The five ellipses shrink from full size to 0.4 and overlap, so their alpha builds up:
        // with an opaque aura and a group alpha of 1, the centre reaches 1 - 0.84^5, about 0.58.
        // Their size follows the node's rectangle, not the puppet's scale.
        for (int i = 0; i < 5; ++i) {
            float k = 1.0f - 0.15f * static_cast<float>(i);
            Vec2 radii{L.w * 0.42f * k * sc, L.h * 0.5f * k * sc};
            r.FillEllipse(centre, radii, 0, aura.WithAlpha(aura.a * alpha * 0.16f));
        }
    }
    for (const PosePiece& p : anim->CaptureLocalPose()) {
        std::vector<Vec2> screen;
        screen.reserve(p.size());
        for (size_t i = 0; i < p.size(); ++i)
            screen.push_back(toScreen(p.Point(i)));
        if (flipX) std::reverse(screen.begin(), screen.end()); // keeps the winding
        r.SetBlend(p.additive ? Blend::Additive : Blend::Alpha);
        r.FillPolygon(screen, p.color.WithAlpha(p.color.a * alpha));
        // The line scales with the widget but never gets thinner than 1, so a small puppet keeps
        // its contours.
        if (p.outline.a > 0)
            r.DrawClosedOutline(screen, std::max(1.0f, 2 * sc), p.outline.WithAlpha(p.outline.a * alpha));
    }
    // The last piece may have been additive; this puts back the mode that later drawing expects.
    r.SetBlend(Blend::Alpha);
}

} // namespace sky
