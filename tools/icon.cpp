// Draws the game's icon (256 x 256 PNG) with the game's own renderer on the headless backend: two
// beams meeting in a burst over a night-blue tile, the picture of a clash in the sky.
//   icon OUT.png
#include <cmath>
#include <cstdio>
#include <string>

#include "backends/render/Offscreen.h"
#include "platform/Log.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: icon OUT.png\n");
        return 2;
    }
    auto target = sky::OffscreenTarget::Create(256, 256);
    if (!target) return 1;
    sky::Renderer& r = target->BeginFrame();
    using sky::Color;
    // Transparent corners, a rounded tile with a vertical gradient.
    r.Clear(Color(0, 0, 0, 0));
    r.FillRoundRect({8, 8, 240, 240}, 48, Color(0.06f, 0.09f, 0.22f, 1));
    r.FillRoundRect({14, 14, 228, 150}, 42, Color(0.13f, 0.22f, 0.45f, 0.55f));
    r.SetBlend(sky::Blend::Additive);
    // Two beams from the lower corners meeting above the centre, each a soft halo and a core.
    const sky::Vec2 meet{128, 112};
    struct Beam {
        sky::Vec2 from;
        Color glow, core;
    } beams[] = {{{28, 220}, Color(1.0f, 0.55f, 0.1f, 0.35f), Color(1.0f, 0.85f, 0.45f, 1)},
                 {{228, 220}, Color(0.2f, 0.65f, 1.0f, 0.35f), Color(0.7f, 0.92f, 1.0f, 1)}};
    for (const Beam& b : beams) {
        r.DrawLine(b.from, meet, 34, b.glow);
        r.DrawLine(b.from, meet, 18, b.glow);
        r.DrawLine(b.from, meet, 7, b.core);
    }
    // The burst: rays and a white-hot centre.
    for (int i = 0; i < 12; ++i) {
        float a = static_cast<float>(i) * 3.14159265f / 6.0f + 0.13f;
        float len = (i % 2 == 0) ? 70.0f : 44.0f;
        sky::Vec2 tip{meet.x + std::cos(a) * len, meet.y + std::sin(a) * len};
        r.DrawLine(meet, tip, 5, Color(1.0f, 0.9f, 0.6f, 0.6f));
    }
    r.FillCircle(meet, 40, Color(1.0f, 0.75f, 0.35f, 0.35f), 48);
    r.FillCircle(meet, 24, Color(1.0f, 0.95f, 0.8f, 0.8f), 48);
    r.FillCircle(meet, 12, Color(1, 1, 1, 1), 32);
    r.SetBlend(sky::Blend::Alpha);
    if (!target->SavePng(argv[1])) {
        std::fprintf(stderr, "icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
