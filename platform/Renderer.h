// Drawing. Everything draws in the logical screen, the canvas (x right, y down, origin top-left):
// 1280x720 as the screens are laid out, and as wide (or, below 16:9, as tall) as the screen's own
// shape, so a phone wider than 16:9 is filled edge to edge. The backend scales that to the window
// or renders it in software to an image. World
// components convert with the camera in RenderContext.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace sky {

struct Texture {
    int width = 0, height = 0;
    virtual ~Texture() = default;
};

enum class Blend { Alpha, Additive };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct Vertex {
    Vec2 pos;
    Color color;
    Vec2 uv;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // The size the screens are laid out at; the canvas is never narrower or lower than this.
    static constexpr float kWidth = 1280, kHeight = 720;
    // The canvas in use (kWidth x kHeight until a backend fits it to its screen).
    static float Width();
    static float Height();
    static void SetCanvas(Vec2 size); // cut to at least kWidth x kHeight
    // The canvas for a screen of that size: kHeight high and as wide as the screen's shape, or
    // kWidth wide and taller below 16:9; shapes past 4:3 and 2.4:1 keep bars.
    static Vec2 CanvasFor(Vec2 screen);
    virtual void Clear(Color c) = 0;
    virtual void SetBlend(Blend b) = 0;
    // Triangles (3 vertices each), optionally textured (uv in 0..1); grayscale draws the texture desaturated.
    virtual void DrawTriangles(const std::vector<Vertex>& verts, const Texture* tex = nullptr,
                               bool grayscale = false) = 0;
    virtual void DrawText(const std::string& utf8, Vec2 pos, float size, Color color, HAlign h = HAlign::Left,
                          VAlign v = VAlign::Top, bool bold = false) = 0;
    // Text turned by angleDeg (counter-clockwise on screen) about pos, which is the aligned point
    // as in DrawText. Renderers that cannot turn text draw it upright.
    virtual void DrawTextRotated(const std::string& utf8, Vec2 pos, float size, Color color, float angleDeg,
                                 HAlign h = HAlign::Left, VAlign v = VAlign::Top, bool bold = false) {
        (void)angleDeg;
        DrawText(utf8, pos, size, color, h, v, bold);
    }
    // Width of the widest line and height of all lines ("\n" breaks lines).
    virtual Vec2 MeasureText(const std::string& utf8, float size, bool bold = false) = 0;
    // Device pixels per canvas unit that text is measured at: a text laid out at one scale keeps
    // its layout until the text, its box or this changes.
    virtual float TextScale() const { return 1; }
    virtual std::shared_ptr<Texture> LoadTexture(const std::string& file) = 0;
    // Clip drawing to a screen rectangle; pass w = 0 to clear.
    virtual void SetClip(Rect r) = 0;

    // Helpers built on DrawTriangles.
    void FillRect(Rect r, Color c);
    void FillRoundRect(Rect r, float radius, Color c);
    void FillGradientRect(Rect r, Color top, Color bottom);
    void FillCircle(Vec2 center, float radius, Color c, int segments = 32);
    void FillEllipse(Vec2 center, Vec2 radii, float rotationDeg, Color c, int segments = 32);
    void FillPolygon(const std::vector<Vec2>& convexPoints, Color c);
    void FillQuad(const Vec2 p[4], Color c);
    void DrawLine(Vec2 a, Vec2 b, float width, Color c);
    // Every edge of a closed polygon as a line of one width and colour, in one draw: the same
    // pixels as a DrawLine per edge, for a fraction of the calls.
    void DrawClosedOutline(const std::vector<Vec2>& pts, float width, Color c);
    // Adds a convex polygon's triangles (a fan from its first point) to a list for one draw.
    static void AppendPolygon(std::vector<Vertex>& out, const std::vector<Vec2>& convexPoints, Color c);
    void DrawRectOutline(Rect r, float width, Color c);
    void DrawImage(const Texture& tex, Rect dst, Color tint = Color::white(), bool grayscale = false);

private:
    std::vector<Vertex> scratch_; // the helpers' triangles, kept between draws
};

// The world camera as the renderer needs it.
struct CameraView {
    Vec2 center;           // world point at the screen centre
    float orthoSize = 360; // half the visible height in world units
    // A canvas wider or taller than 16:9 shows more of the world at the same scale.
    float unitsToPixels() const { return (Renderer::kHeight * 0.5f) / orthoSize; }
    Vec2 WorldToScreen(Vec3 w) const {
        float s = unitsToPixels();
        return {Renderer::Width() * 0.5f + (w.x - center.x) * s,
                Renderer::Height() * 0.5f - (w.y - center.y) * s};
    }
    Vec3 ScreenToWorld(Vec2 p) const {
        float s = unitsToPixels();
        return {center.x + (p.x - Renderer::Width() * 0.5f) / s,
                center.y - (p.y - Renderer::Height() * 0.5f) / s, 0};
    }
};

struct RenderContext {
    Renderer& r;
    CameraView camera;
    bool ui = false; // true while drawing canvases
};

} // namespace sky
