// Software rendering of a busy 1280x720 frame, the way headless screenshots are drawn: first
// through the renderer directly, then as a canvas of widgets (layout, shapes, fills, text), then
// a real battle in full swing (stage, both fighters with their effects, the HUD).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "automation/HeadlessBattle.h"
#include "battle/InGameManager.h"
#include "bench/FightOptions.h"

#include "backends/render/Offscreen.h"
#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/UI.h"

namespace {

// Cycles through 17 colours: i = 0 gives {0.3, 0.9, 0.7}, i = 16 about {0.96, 0.34, 0.42}, and i =
// 17 starts over. Alpha stays at 0.85, so overlapping shapes have to be blended with what lies
// beneath.
sky::Color Hue(int i) {
    float t = static_cast<float>(i % 17) / 17.0f;
    return {0.3f + 0.7f * t, 0.9f - 0.6f * t, 0.4f + 0.3f * (1 - t), 0.85f};
}

void BM_RendererFrame(benchmark::State& state) {
    sky::Log::SetConsole(false);
    auto target = sky::OffscreenTarget::Create();
    if (!target) {
        state.SkipWithError("no software renderer");
        return;
    }
    for (auto _ : state) {
        sky::Renderer& r = target->BeginFrame();
        r.FillGradientRect({0, 0, 1280, 720}, {0.1f, 0.2f, 0.5f, 1}, {0.02f, 0.03f, 0.1f, 1});
        for (int i = 0; i < 300; ++i) {
            // Scatters the shapes the same way in every run: i = 13 gives x = 1261 % 1220 = 41 and
            // y = 793 % 680 = 113. The moduli leave room for the shape itself, so the widest one
            // ends at 1219 + 60 = 1279, still inside the frame.
            float x = static_cast<float>((i * 97) % 1220), y = static_cast<float>((i * 61) % 680);
            // Blend goes by fives and shape by threes, so the two mix: each of the three shapes is
            // drawn 100 times, 20 of them additive.
            r.SetBlend(i % 5 == 0 ? sky::Blend::Additive : sky::Blend::Alpha);
            switch (i % 3) {
            case 0:
                r.FillRoundRect({x, y, 60, 30}, 8, Hue(i));
                break;
            case 1:
                r.FillCircle({x + 20, y + 20}, 18, Hue(i));
                break;
            default:
                r.DrawLine({x, y}, {x + 50, y + 25}, 3, Hue(i));
                break;
            }
        }
        // Text must not depend on which blend the last shape happened to use. With 300 shapes that
        // is i = 299, which is Alpha already, but another count could end on Additive.
        r.SetBlend(sky::Blend::Alpha);
        for (int i = 0; i < 100; ++i)
            r.DrawText("Vesk " + std::to_string(i * 37),
                       {static_cast<float>((i * 131) % 1200), static_cast<float>((i * 53) % 700)},
                       18 + static_cast<float>(i % 4) * 6, sky::Color::white());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RendererFrame)->Unit(benchmark::kMillisecond);

void BM_CanvasFrame(benchmark::State& state) {
    sky::Log::SetConsole(false);
    sky::EngineConfig cfg;
    sky::Engine engine(cfg, sky::CreateHeadlessBackend());
    auto target = sky::OffscreenTarget::Create();
    if (!target) {
        state.SkipWithError("no software renderer");
        return;
    }
    sky::Node* root = engine.CreateNode("Canvas");
    auto* canvas = root->AddComponent<sky::Canvas>();
    // The widgets are built once, before the timed loop, so only rendering the canvas is measured.
    for (int i = 0; i < 200; ++i) {
        sky::Node* n = root->CreateChild("Panel" + std::to_string(i));
        auto* rt = n->AddComponent<sky::RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = {static_cast<float>(40 + (i * 97) % 1200),
                                static_cast<float>(20 + (i * 61) % 680)};
        rt->sizeDelta = {80, 40};
        auto* img = n->AddComponent<sky::Image>();
        img->color = Hue(i);
        img->shape = i % 3 == 0   ? sky::Image::Shape::RoundRect
                     : i % 3 == 1 ? sky::Image::Shape::Circle
                                  : sky::Image::Shape::Rect;
        // 50 of the 200 panels are partly filled, half of them radially (0, 8, 16) and half
        // horizontally (4, 12, 20). As the shape goes by i % 3, both fill methods meet all three
        // shapes.
        if (i % 4 == 0) {
            img->fillAmount = 0.6f;
            img->fillMethod =
                i % 8 == 0 ? sky::Image::FillMethod::Radial360 : sky::Image::FillMethod::Horizontal;
        }
        // Every second panel gets a label, 100 in all, including each partly filled one, since
        // multiples of 4 are even.
        if (i % 2 == 0) {
            sky::Node* label = n->CreateChild("Label");
            auto* txt = label->AddComponent<sky::Text>();
            txt->text = "Lv " + std::to_string(i);
            txt->fontSize = 18;
            txt->shadow = {0, 0, 0, 0.6f};
        }
    }
    for (auto _ : state) {
        sky::RenderContext ctx{target->BeginFrame(), sky::CameraView{}, true};
        canvas->Render(ctx);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CanvasFrame)->Unit(benchmark::kMillisecond);

// The battle frame: a fight stepped to a moment with auras, after-images and projectiles on
// screen, then the whole scene drawn again and again.
void BM_BattleFrame(benchmark::State& state) {
    sky::Log::SetConsole(false);
    HeadlessBattle::Options o = BenchFightOptions("skyclash-bench-render");
    HeadlessBattle run(o);
    auto target = sky::OffscreenTarget::Create();
    if (!target) {
        state.SkipWithError("no software renderer");
        return;
    }
    // battle() is tested first because it can be null until the fight exists.
    auto fighting = [&] { return run.battle() && run.battle()->phase == InGameManager::Phase::Fighting; };
    // The 900-frame limit ends the wait even if the fighting phase is never reached.
    while (!fighting() && run.frame() < 900)
        run.Step();
    for (int i = 0; i < 150 && fighting(); ++i) // into the fight: both sides have moved and hit
        run.Step();
    // The fight is not stepped here, so each iteration draws the same moment and the time is that
    // of drawing alone.
    for (auto _ : state)
        sky::RenderScene(run.engine(), target->BeginFrame());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMillisecond);

} // namespace
