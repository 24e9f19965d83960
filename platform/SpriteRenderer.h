// A drawn world shape or image on a node, with the node's world transform (position, z rotation,
// scale, y = 180 mirror). Template fields (keys = members):
//   "sprite" (PNG asset path, used by shape "Sprite"), "shape" ("Rect", "RoundRect", "Ellipse",
//   "Gradient", "Polygon", "Sprite"), "size" [w, h] world units, "pivot" [0.5, 0.5], "color",
//   "color2" (gradient bottom), "cornerRadius", "points" (polygon, local units, convex),
//   "additive" (glow), "sortingOrder", "flipX", "scrollWrap" (see textureOffset).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Renderer.h"

namespace sky {

class SpriteRenderer : public Component {
public:
    std::string sprite;
    std::string shape = "Rect";
    Vec2 size{100, 100};
    Vec2 pivot{0.5f, 0.5f};
    Color color = Color::white();
    Color color2 = Color::black();
    float cornerRadius = 8;
    std::vector<Vec2> points;
    bool additive = false;
    int sortingOrder = 0;
    bool flipX = false;
    // Scrolling of the drawing, in texture widths (set every frame by a scrolling component). An
    // image shifts its texture coordinates; a drawn shape, which has no texture, moves sideways by
    // offset × scrollWrap world units and wraps around within a strip scrollWrap wide centred on
    // the world origin, so a layer of clouds drifts for ever. Without a wrap width a shape stays put.
    Vec2 textureOffset{0, 0};
    float scrollWrap = 0;

    void Reflect(Fields& f) override;
    bool IsRenderable() const override { return true; }
    int SortingOrder() const override { return sortingOrder; }
    void Render(RenderContext& ctx) override;

private:
    std::shared_ptr<Texture> tex_;
    std::string loaded_;
};

} // namespace sky
