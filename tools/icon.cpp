// Draws the game's icon with the game's own renderer on the headless backend: two beams meeting
// in a burst over a night-blue tile, the picture of a clash in the sky (dist/skyclash.svg is the
// same drawing). It is drawn once at 512 x 512 and each smaller size is averaged down from that,
// so the small icons are smooth rather than a thin-lined redraw.
//   icon OUT.png [SIZES_DIR]   OUT.png: 256 x 256 (the window's icon); SIZES_DIR/<n>/NAME.png for
//                              each desktop size n, with NAME from the file name of OUT.png or
//                              the third argument
//   icon --size N OUT.png      OUT.png at N x N (the browser build's app icons)
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "backends/render/Offscreen.h"
#include "platform/Log.h"

namespace {

constexpr int kSide = 512;
constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

void Draw(sky::Renderer& r) {
    using sky::Color;
    const float k = kSide / 256.0f; // the drawing's own coordinates are those of a 256 px tile
    auto p = [k](float x, float y) { return sky::Vec2{x * k, y * k}; };
    // Transparent corners, a rounded tile with a vertical gradient.
    r.Clear(Color(0, 0, 0, 0));
    r.FillRoundRect({8 * k, 8 * k, 240 * k, 240 * k}, 48 * k, Color(0.06f, 0.09f, 0.22f, 1));
    r.FillRoundRect({14 * k, 14 * k, 228 * k, 150 * k}, 42 * k, Color(0.13f, 0.22f, 0.45f, 0.55f));
    r.SetBlend(sky::Blend::Additive);
    // Two beams from the lower corners meeting above the centre, each a soft halo and a core.
    const sky::Vec2 meet = p(128, 112);
    struct Beam {
        sky::Vec2 from;
        Color glow, core;
    } beams[] = {{p(28, 220), Color(1.0f, 0.55f, 0.1f, 0.35f), Color(1.0f, 0.85f, 0.45f, 1)},
                 {p(228, 220), Color(0.2f, 0.65f, 1.0f, 0.35f), Color(0.7f, 0.92f, 1.0f, 1)}};
    for (const Beam& b : beams) {
        r.DrawLine(b.from, meet, 34 * k, b.glow);
        r.DrawLine(b.from, meet, 18 * k, b.glow);
        r.DrawLine(b.from, meet, 7 * k, b.core);
    }
    // The burst: rays and a white-hot centre.
    for (int i = 0; i < 12; ++i) {
        float a = static_cast<float>(i) * 3.14159265f / 6.0f + 0.13f;
        float len = ((i % 2 == 0) ? 70.0f : 44.0f) * k;
        sky::Vec2 tip{meet.x + std::cos(a) * len, meet.y + std::sin(a) * len};
        r.DrawLine(meet, tip, 5 * k, Color(1.0f, 0.9f, 0.6f, 0.6f));
    }
    r.FillCircle(meet, 40 * k, Color(1.0f, 0.75f, 0.35f, 0.35f), 96);
    r.FillCircle(meet, 24 * k, Color(1.0f, 0.95f, 0.8f, 0.8f), 96);
    r.FillCircle(meet, 12 * k, Color(1, 1, 1, 1), 64);
    r.SetBlend(sky::Blend::Alpha);
}

// The picture averaged down to `side` pixels a side: every target pixel is the mean of the
// source pixels whose centres fall inside it, weighted by their alpha so clear corners do not
// darken the tile's edge.
sky::PixelImage Shrink(const sky::OffscreenTarget& src, int side) {
    sky::PixelImage out;
    out.width = out.height = side;
    out.rgba.resize(static_cast<size_t>(side) * side * 4);
    const double f = static_cast<double>(kSide) / side;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            int n = 0;
            for (int sy = static_cast<int>(std::ceil(y * f - 0.5)); sy + 0.5 < (y + 1) * f; ++sy)
                for (int sx = static_cast<int>(std::ceil(x * f - 0.5)); sx + 0.5 < (x + 1) * f; ++sx) {
                    sky::Color c = src.PixelAt(sx, sy);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                    ++n;
                }
            uint8_t* px = &out.rgba[(static_cast<size_t>(y) * side + x) * 4];
            auto byte = [](double v) {
                return static_cast<uint8_t>(std::lround(std::fmin(1.0, std::fmax(0.0, v)) * 255));
            };
            px[0] = a > 0 ? byte(r / a) : 0;
            px[1] = a > 0 ? byte(g / a) : 0;
            px[2] = a > 0 ? byte(b / a) : 0;
            px[3] = n > 0 ? byte(a / n) : 0;
        }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    // "--size N" first: OUT.png at N x N (the browser build's app icons, 192 and 512).
    int outSide = 256;
    if (argc >= 3 && std::string(argv[1]) == "--size") {
        outSide = std::atoi(argv[2]);
        argc -= 2;
        argv += 2;
    }
    if (argc < 2 || argc > 4 || outSide < 16 || outSide > kSide) {
        std::fprintf(stderr, "usage: icon [--size 16..512] OUT.png [SIZES_DIR [NAME]]\n");
        return 2;
    }
    auto target = sky::OffscreenTarget::Create(kSide, kSide);
    if (!target) return 1;
    Draw(target->BeginFrame());
    if (!sky::SavePng(Shrink(*target, outSide), argv[1])) {
        std::fprintf(stderr, "icon: cannot write %s\n", argv[1]);
        return 1;
    }
    if (argc >= 3) {
        namespace fs = std::filesystem;
        std::string name = argc == 4 ? argv[3] : fs::path(argv[1]).stem().string();
        for (int side : kSizes) {
            fs::path dir = fs::path(argv[2]) / std::to_string(side);
            std::error_code ec;
            fs::create_directories(dir, ec);
            std::string file = (dir / (name + ".png")).string();
            if (!sky::SavePng(Shrink(*target, side), file)) {
                std::fprintf(stderr, "icon: cannot write %s\n", file.c_str());
                return 1;
            }
        }
    }
    return 0;
}
