/*
 * Turns a node's shape or image settings into screen-space geometry each time it is drawn. Render
 * derives local corners from size and pivot, maps them through the node's transform and the
 * camera, then passes a quad, triangles or a ring of points to the renderer. A texture is loaded
 * when first drawn and again only when the sprite path changes.
 */
#include "platform/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/Assets.h"
#include "platform/Fields.h"
#include "platform/Log.h"

namespace sky {

void SpriteRenderer::Reflect(Fields& f) {
    f("sprite", sprite);
    f("shape", shape);
    f("size", size);
    f("pivot", pivot);
    f("color", color);
    f("color2", color2);
    f("cornerRadius", cornerRadius);
    f("points", points);
    f("additive", additive);
    f("sortingOrder", sortingOrder);
    f("flipX", flipX);
    f("scrollWrap", scrollWrap);
    static const char* kShapes[] = {"Rect", "RoundRect", "Ellipse", "Gradient", "Polygon", "Sprite"};
    // Checked only when the template gives a shape. Render has no branch for an unknown name, so a
    // typo would otherwise just draw nothing.
    if (f.Has("shape") && std::find(std::begin(kShapes), std::end(kShapes), shape) == std::end(kShapes))
        f.Fail("shape", "unknown shape '" + shape + "'");
}

void SpriteRenderer::Render(RenderContext& ctx) {
    // A gradient goes on, since color2 may be visible below a transparent color.
    if (color.a <= 0 && shape != "Gradient") return;
    Node* n = node();
    // The pivot sits at local zero: width 100 with pivot.x 0.25 spans -25 to 75.
    const float x0 = -pivot.x * size.x, x1 = (1 - pivot.x) * size.x;
    const float y0 = -pivot.y * size.y, y1 = (1 - pivot.y) * size.y;
    Vec3 shift{};
    if (scrollWrap > 0 && textureOffset.x != 0 && shape != "Sprite") {
        const float x0w = n->position().x;
        float x = x0w - textureOffset.x * scrollWrap;
        // Brings x into [-scrollWrap/2, scrollWrap/2). With wrap 1000, node x 400 and offset -0.3,
        // x is 700, wraps to -300, and shift.x becomes -700.
        x -= scrollWrap * std::floor((x + scrollWrap * 0.5f) / scrollWrap);
        shift.x = x - x0w;
    }
    auto toScreen = [&](Vec2 local) {
        // Mirrors about the pivot, before the node's rotation; the scroll shift is added
        // afterwards, in world space.
        if (flipX) local.x = -local.x;
        return ctx.camera.WorldToScreen(n->TransformPoint(Vec3(local)) + shift);
    };
    Renderer& r = ctx.r;
    r.SetBlend(additive ? Blend::Additive : Blend::Alpha);
    std::vector<Vec2> ring;
    if (shape == "Rect" || shape == "Gradient" || shape == "Sprite") {
        Vec2 q[4] = {toScreen({x0, y1}), toScreen({x1, y1}), toScreen({x1, y0}),
                     toScreen({x0, y0})}; // top first
        if (shape == "Rect")
            r.FillQuad(q, color);
        else if (shape == "Gradient") {
            std::vector<Vertex> v = {{q[0], color, {}}, {q[1], color, {}},  {q[2], color2, {}},
                                     {q[0], color, {}}, {q[2], color2, {}}, {q[3], color2, {}}};
            r.DrawTriangles(v);
        } else {
            // The path is remembered even if loading yields nothing, so a missing image is not
            // requested again every frame.
            if (loaded_ != sprite) {
                loaded_ = sprite;
                tex_ = Assets::LoadTexture(sprite);
            }
            if (!tex_)
                r.FillQuad(q, color); // a missing image still shows where it would be
            else {
                const Vec2 o = textureOffset;
                std::vector<Vertex> v = {{q[0], color, Vec2{0, 0} + o}, {q[1], color, Vec2{1, 0} + o},
                                         {q[2], color, Vec2{1, 1} + o}, {q[0], color, Vec2{0, 0} + o},
                                         {q[2], color, Vec2{1, 1} + o}, {q[3], color, Vec2{0, 1} + o}};
                r.DrawTriangles(v, tex_.get());
            }
        }
    } else if (shape == "Ellipse") {
        Vec2 c{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f};
        for (int i = 0; i < 32; ++i) {
            float a = 2 * kPi * i / 32;
            ring.push_back(toScreen(c + Vec2{std::cos(a) * size.x * 0.5f, std::sin(a) * size.y * 0.5f}));
        }
        r.FillPolygon(ring, color);
    } else if (shape == "RoundRect") {
        // Capped at half the shorter side so corners cannot overlap: a 100 by 20 shape with radius
        // 15 gets 10.
        float rad = std::min(cornerRadius, std::min(std::fabs(size.x), std::fabs(size.y)) * 0.5f);
        const Vec2 centers[4] = {
            {x1 - rad, y0 + rad}, {x1 - rad, y1 - rad}, {x0 + rad, y1 - rad}, {x0 + rad, y0 + rad}};
        const float start[4] = {-90, 0, 90, 180};
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i <= 6; ++i) {
                // Seven points, 15 degrees apart, cover each quarter turn; the corners follow one
                // another counter-clockwise, so the ring does not cross itself.
                float a = (start[k] + 15.0f * i) * kDeg2Rad;
                ring.push_back(toScreen(centers[k] + Vec2{std::cos(a), std::sin(a)} * rad));
            }
        r.FillPolygon(ring, color);
    } else if (shape == "Polygon") {
        // Points are used as local positions; size and pivot have no effect here.
        for (Vec2 p : points)
            ring.push_back(toScreen(p));
        r.FillPolygon(ring, color);
    }
    // Blend mode is renderer state, so put it back for whatever draws next.
    r.SetBlend(Blend::Alpha);
}

SKY_REGISTER_COMPONENT(SpriteRenderer);

} // namespace sky
