// The software renderer fills shapes of one colour straight into its image, for speed. Those fills
// must give the very pixels SDL's own fill paths give: the same scene is drawn both ways and every
// pixel compared, for each kind of shape, blend and clip a frame uses.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "backends/render/Offscreen.h"
#include "platform/Log.h"
#include "platform/Renderer.h"

namespace {

using sky::Blend;
using sky::Color;
using sky::Rect;
using sky::Renderer;
using sky::Vec2;

// The draw function runs once for each of the two renderers, so it must issue identical calls each
// time and keep no state between runs.
struct Scene {
    const char* name;
    std::function<void(Renderer&)> draw;
};

// A busy backdrop first, so blending has something other than black under it.
void Backdrop(Renderer& r) {
    // An opaque gradient over the full image gives neighbouring pixels different values, so a
    // blend that rounds differently has many chances to show.
    r.FillGradientRect({0, 0, 1280, 720}, {0.2f, 0.5f, 0.9f, 1}, {0.9f, 0.7f, 0.4f, 1});
    // The remainders scatter the rectangles the same way on each run: i = 11 lands at x = 1177, y
    // = 671 % 650 = 21. Their fractional sizes put edges between pixels.
    for (int i = 0; i < 12; ++i)
        r.FillRect({static_cast<float>(i * 107 % 1200), static_cast<float>(i * 61 % 650), 90.5f, 33.25f},
                   {0.1f * static_cast<float>(i % 10), 0.3f, 0.6f, 0.7f});
}

// A scene that changes the blend or the clip puts it back at its end, because Draw goes on to add
// text and a bar with the same renderer.
std::vector<Scene> Scenes() {
    return {
        {"opaque and translucent rectangles at fractional positions",
         [](Renderer& r) {
             r.FillRect({10.25f, 20.75f, 300.5f, 100.3f}, {1, 0, 0, 1});
             r.FillRect({200.6f, 60.1f, 400.2f, 200.9f}, {0, 1, 0, 0.4f});
             r.FillRect({-50, -20, 120, 90}, {0, 0, 1, 0.8f}); // off the top-left corner
         }},
        {"circles and turned ellipses (convex fans)",
         [](Renderer& r) {
             r.FillCircle({640, 360}, 200, {1, 1, 1, 0.35f}, 48);
             r.FillEllipse({300, 500}, {180, 60}, 30, {1, 0.6f, 0.1f, 0.9f});
             r.FillEllipse({1000, 200}, {90, 240}, -70, {0.2f, 1, 0.4f, 1}, 64);
             r.FillCircle({1270, 710}, 80, {0.9f, 0.1f, 0.9f, 0.5f}); // past the bottom-right edge
         }},
        {"rounded panels, polygons and lines",
         [](Renderer& r) {
             r.FillRoundRect({100, 100, 500, 260}, 24, {0.05f, 0.08f, 0.15f, 0.85f});
             r.FillPolygon({{700, 100}, {900, 140}, {950, 330}, {760, 380}, {650, 250}},
                           {1, 0.9f, 0.2f, 0.6f});
             r.DrawLine({20, 700}, {1260, 30}, 7, {1, 1, 1, 0.5f});
             r.DrawClosedOutline({{300, 400}, {600, 420}, {560, 650}, {280, 600}}, 5, {0, 0, 0, 0.7f});
         }},
        {"additive glow, one shape over another",
         [](Renderer& r) {
             r.SetBlend(Blend::Additive);
             r.FillCircle({500, 300}, 160, {0.4f, 0.7f, 1, 0.6f});
             // The circles overlap, and there their red alone adds up to 0.4 * 0.6 + 1 * 0.9 =
             // 1.14, so clamping at full brightness is compared as well.
             r.FillCircle({600, 330}, 120, {1, 0.8f, 0.3f, 0.9f});
             r.FillRect({0, 600, 1280, 40}, {0.5f, 0.5f, 0.5f, 1});
             // Under additive blending the black bar that Draw adds later would leave no trace, so
             // the mode goes back first.
             r.SetBlend(Blend::Alpha);
         }},
        {"a non-convex fan (a pie past half) and a fan that winds twice",
         [](Renderer& r) {
             std::vector<sky::Vertex> pie, twice;
             Color c{0.9f, 0.3f, 0.2f, 0.7f}, d{0.2f, 0.9f, 0.9f, 0.5f};
             for (int i = 0; i < 40; ++i) { // 300 degrees about a centre
                 float a0 = static_cast<float>(i) * 7.5f * 3.14159265f / 180,
                       a1 = static_cast<float>(i + 1) * 7.5f * 3.14159265f / 180;
                 // Neighbouring slices share an edge exactly, since one's a1 is computed like the
                 // next one's a0. The colour is translucent, so a pixel blended twice or missed
                 // along such an edge would show.
                 pie.push_back({{400, 360}, c, {}});
                 pie.push_back({{400 + 150 * std::cos(a0), 360 + 150 * std::sin(a0)}, c, {}});
                 pie.push_back({{400 + 150 * std::cos(a1), 360 + 150 * std::sin(a1)}, c, {}});
             }
             for (int i = 0; i < 16; ++i) { // a polygon's outline, twice around, fanned from one corner
                 auto at = [](int k) {
                     // The remainder by 8 wraps the corners of an octagon, so k from 0 to 17 goes
                     // round twice. When a triangle meets corner 0 again, as at i = 6 with corners
                     // 0, 7, 0, it has no area.
                     float a = static_cast<float>(k % 8) * 45 * 3.14159265f / 180;
                     return Vec2{900 + 120 * std::cos(a), 360 + 120 * std::sin(a)};
                 };
                 twice.push_back({at(0), d, {}});
                 twice.push_back({at(i + 1), d, {}});
                 twice.push_back({at(i + 2), d, {}});
             }
             // Two calls keep the fans apart. In the second, the inside is covered twice at alpha
             // 0.5, ending at 0.75 coverage; filling its outline as one polygon would blend it
             // once and differ.
             r.DrawTriangles(pie);
             r.DrawTriangles(twice);
         }},
        {"clipped drawing",
         [](Renderer& r) {
             // The clip's edges are fractional too, ending at x = 733.7 and y = 411.9. The shapes
             // below run past them, so both paths must round the clip alike.
             r.SetClip({333.3f, 111.7f, 400.4f, 300.2f});
             r.FillCircle({500, 250}, 220, {0.3f, 1, 0.3f, 0.6f});
             r.FillRect({0, 0, 1280, 720}, {1, 1, 1, 0.2f});
             r.FillGradientRect({300, 100, 500, 400}, {1, 0, 0, 0.5f}, {0, 0, 1, 0.9f});
             // Resets the clip before Draw adds its text and bar, which start left of x = 333.3.
             r.SetClip(Rect{});
         }},
    };
}

// Renders one scene by the path that direct selects, with all else equal. Returns an empty vector
// when no target can be made, which the test's size check turns into a failure.
std::vector<Color> Draw(const Scene& s, bool direct) {
    auto target = sky::OffscreenTarget::Create(1280, 720, nullptr, direct);
    if (!target) return {};
    Renderer& r = target->BeginFrame();
    Backdrop(r);
    s.draw(r);
    r.DrawText("Vesk 1,250", {40, 40}, 30, {1, 1, 1, 0.9f}); // SDL's own drawing in between
    // A fill after the text puts direct writes on both sides of SDL's own drawing, so the two must
    // keep their order.
    r.FillRect({30, 45, 200, 10}, {0, 0, 0, 0.5f});
    std::vector<Color> px;
    px.reserve(1280 * 720);
    // Pixels are stored row by row, so index i is y * 1280 + x; the test relies on this to turn an
    // index back into a position.
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x)
            px.push_back(target->PixelAt(x, y));
    return px;
}

TEST(SoftwareFillTest, DirectFillsGiveTheSamePixelsAsSdlsOwnFills) {
    sky::Log::SetConsole(false);
    for (const Scene& s : Scenes()) {
        SCOPED_TRACE(s.name);
        auto viaSdl = Draw(s, false), direct = Draw(s, true);
        // Stops here when drawing failed, since two empty results would otherwise count as equal.
        // The loop below also needs both vectors to have the same length.
        ASSERT_EQ(viaSdl.size(), size_t(1280 * 720)) << "no software renderer";
        ASSERT_EQ(direct.size(), viaSdl.size());
        int differ = 0, firstX = -1, firstY = -1;
        for (size_t i = 0; i < direct.size(); ++i)
            if (!(direct[i] == viaSdl[i]) || direct[i].a != viaSdl[i].a) {
                // Keeps the position of the first mismatch and merely counts the rest, so a broken
                // scene gives one message. Index 1285, for example, is reported as (5, 1).
                if (differ++ == 0) firstX = static_cast<int>(i % 1280), firstY = static_cast<int>(i / 1280);
            }
        EXPECT_EQ(differ, 0) << "first at (" << firstX << ", " << firstY << ")";
    }
}

} // namespace
