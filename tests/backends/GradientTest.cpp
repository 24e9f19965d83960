// Per-vertex colours through the software renderer: a gradient must come out smooth, every pixel
// inside the shape drawn once, with no missing or doubly blended scanlines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "backends/render/Offscreen.h"
#include "platform/Log.h"

namespace {

using sky::Color;
using sky::Vec2;
using sky::Vertex;

struct Case {
    const char* what;
    std::vector<Vertex> tris;
    sky::Blend blend;
    Color background;
    // A box well inside the shape whose columns are scanned top to bottom.
    int x0, x1, y0, y1;
};

// A translucent fan of thin slices with colours running round it: many shared edges.
std::vector<Vertex> Fan(Vec2 centre, float radius, int slices) {
    std::vector<Vertex> v;
    auto ring = [&](int i) {
        float a = 2 * sky::kPi * static_cast<float>(i) / static_cast<float>(slices);
        float t = 0.5f + 0.5f * std::cos(a);
        return Vertex{centre + Vec2{std::cos(a), std::sin(a)} * radius, {t, 0.5f, 1 - t, 0.6f}, {}};
    };
    for (int i = 0; i < slices; ++i) {
        v.push_back({centre, {0.5f, 0.5f, 0.5f, 0.6f}, {}});
        v.push_back(ring(i));
        v.push_back(ring(i + 1));
    }
    return v;
}

std::vector<Vertex> Quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color top, Color bottom) {
    return {{a, top, {}}, {b, top, {}}, {c, bottom, {}}, {a, top, {}}, {c, bottom, {}}, {d, bottom, {}}};
}

TEST(GradientTest, NeighbouringRowsOfAGradientDifferOnlySlightly) {
    sky::Log::SetConsole(false);
    const Color red{0.9f, 0.2f, 0.1f, 1}, blue{0.1f, 0.3f, 0.9f, 1};
    const Color halfRed{0.9f, 0.2f, 0.1f, 0.5f}, halfBlue{0.1f, 0.3f, 0.9f, 0.5f};
    const Color grey{0.4f, 0.4f, 0.4f, 1};
    const Case cases[] = {
        {"opaque axis-aligned quad on fractional edges",
         Quad({100.3f, 50.7f}, {700.6f, 50.7f}, {700.6f, 651.2f}, {100.3f, 651.2f}, red, blue),
         sky::Blend::Alpha, Color::black(), 110, 690, 60, 640},
        {"translucent axis-aligned quad",
         Quad({100, 50.5f}, {700, 50.5f}, {700, 650.5f}, {100, 650.5f}, halfRed, halfBlue), sky::Blend::Alpha,
         grey, 110, 690, 60, 640},
        {"additive axis-aligned quad", Quad({100, 51}, {700, 51}, {700, 649}, {100, 649}, halfRed, halfBlue),
         sky::Blend::Additive, grey, 110, 690, 60, 640},
        {"tilted quad",
         Quad({200.2f, 80.4f}, {900.7f, 120.1f}, {860.3f, 690.8f}, {160.9f, 650.5f}, red, blue),
         sky::Blend::Alpha, Color::black(), 300, 800, 200, 600},
        {"translucent tilted quad",
         Quad({200.2f, 80.4f}, {900.7f, 120.1f}, {860.3f, 690.8f}, {160.9f, 650.5f}, halfRed, halfBlue),
         sky::Blend::Alpha, grey, 300, 800, 200, 600},
        {"triangle",
         {{{640.5f, 20.3f}, red, {}},
          {{1200.2f, 700.6f}, blue, {}},
          {{80.7f, 690.1f}, {0.2f, 0.9f, 0.2f, 1}, {}}},
         sky::Blend::Alpha,
         Color::black(),
         500,
         780,
         300,
         650},
        {"translucent triangle",
         {{{640.5f, 20.3f}, halfRed, {}},
          {{1200.2f, 700.6f}, halfBlue, {}},
          {{80.7f, 690.1f}, {0.2f, 0.9f, 0.2f, 0.5f}, {}}},
         sky::Blend::Alpha,
         grey,
         500,
         780,
         300,
         650},
        {"translucent fan of thin slices", Fan({640.3f, 360.6f}, 330, 64), sky::Blend::Alpha, grey, 500, 780,
         220, 500},
        {"left-to-right quad",
         {{{100.5f, 50}, red, {}},
          {{700.5f, 50}, blue, {}},
          {{700.5f, 650}, blue, {}},
          {{100.5f, 50}, red, {}},
          {{700.5f, 650}, blue, {}},
          {{100.5f, 650}, red, {}}},
         sky::Blend::Alpha,
         Color::black(),
         110,
         690,
         60,
         640},
    };
    auto target = sky::OffscreenTarget::Create();
    ASSERT_TRUE(target);
    for (const Case& c : cases) {
        sky::Renderer& r = target->BeginFrame();
        r.FillRect({0, 0, 1280, 720}, c.background);
        r.SetBlend(c.blend);
        r.DrawTriangles(c.tris);
        r.SetBlend(sky::Blend::Alpha);
        // Over ~600 rows the colour moves at most ~0.8 a channel: about 1/255 a row plus rounding.
        // A missing or twice-blended row jumps by far more.
        float worst = 0;
        int worstX = 0, worstY = 0;
        for (int x = c.x0; x <= c.x1; x += 7)
            for (int y = c.y0; y < c.y1; ++y) {
                Color a = target->PixelAt(x, y), b = target->PixelAt(x, y + 1);
                float d = std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
                if (d > worst) {
                    worst = d;
                    worstX = x;
                    worstY = y;
                }
            }
        EXPECT_LE(worst, 4.0f / 255) << c.what << ": rows " << worstY << " and " << worstY + 1 << " at x "
                                     << worstX << " differ by " << worst * 255 << "/255";
    }
    sky::Log::SetConsole(true);
}

} // namespace

namespace {

// Every pixel of a box of the target, to compare two ways of drawing the same thing.
std::vector<Color> Pixels(sky::OffscreenTarget& t, int x0, int y0, int x1, int y1) {
    std::vector<Color> out;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            out.push_back(t.PixelAt(x, y));
    return out;
}

} // namespace

// Outlines and after-images are drawn as one triangle list for speed: translucent pieces that
// overlap (a wide fan of them crosses each row dozens of times) must come out exactly as when each
// edge or piece is drawn on its own, every overlap blended once per piece.
TEST(GradientTest, OneBatchedDrawCoversThePixelsOfSeparateDraws) {
    sky::Log::SetConsole(false);
    auto target = sky::OffscreenTarget::Create();
    ASSERT_TRUE(target);
    const Color ink{0.9f, 0.4f, 0.2f, 0.45f};
    std::vector<std::vector<Vec2>> pieces; // turned quads and triangles around one centre
    for (int i = 0; i < 24; ++i) {
        float a = 2 * sky::kPi * static_cast<float>(i) / 24.0f, ca = std::cos(a), sa = std::sin(a);
        Vec2 c{400.3f + 60 * ca, 300.7f + 60 * sa};
        auto at = [&](float x, float y) { return c + Vec2{x * ca - y * sa, x * sa + y * ca}; };
        if (i % 3 == 0)
            pieces.push_back({at(-80, -9), at(80, -11.5f), at(70, 10)});
        else
            pieces.push_back({at(-90, -7.25f), at(90, -7.25f), at(90, 7.75f), at(-90, 7.75f)});
    }
    auto draw = [&](bool batched) {
        sky::Renderer& r = target->BeginFrame();
        r.FillRect({0, 0, 1280, 720}, {0.1f, 0.2f, 0.3f, 1});
        std::vector<Vertex> all;
        for (const auto& p : pieces) {
            if (batched) {
                sky::Renderer::AppendPolygon(all, p, ink);
                r.DrawClosedOutline(p, 2, ink);
            } else {
                r.FillPolygon(p, ink);
                for (size_t i = 0; i < p.size(); ++i)
                    r.DrawLine(p[i], p[(i + 1) % p.size()], 2, ink);
            }
        }
        if (batched) { // the fills after the outlines: one colour, so the order does not matter
            r.DrawTriangles(all);
        }
        return Pixels(*target, 200, 100, 600, 500);
    };
    const std::vector<Color> separate = draw(false), batched = draw(true);
    ASSERT_EQ(separate.size(), batched.size());
    size_t differ = 0;
    for (size_t i = 0; i < separate.size(); ++i)
        if (!(separate[i] == batched[i])) ++differ;
    EXPECT_EQ(differ, 0u) << "of " << separate.size() << " pixels";
    sky::Log::SetConsole(true);
}
