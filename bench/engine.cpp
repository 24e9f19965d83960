// Engine core costs: one frame step of a busy scene, physics queries, template instantiation.
#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Tween.h"

using namespace sky;

namespace {

// Gives the frame step real work: phase grows by the frame time and the node's position is
// rewritten on every update, with y at half of x.
struct Mover : Component {
    float phase = 0;
    void Update() override {
        phase += Time().deltaTime;
        node()->setLocalPosition({phase, phase * 0.5f, 0});
    }
};

// Endless coroutine that keeps the raw Mover pointer, so it must not be resumed once that
// component is gone. Each round waits a frame, shrinks phase by 0.1 %, then waits 0.1 s, about
// three steps of 1/30 s.
Routine Pulse(Mover* m) {
    for (;;) {
        co_await NextFrame{};
        m->phase *= 0.999f;
        co_await WaitForSeconds(0.1f);
    }
}

void BM_FrameStep200Nodes(benchmark::State& state) {
    Log::SetConsole(false);
    Engine e(EngineConfig{});
    // Yields 400 nodes and 200 movers, of which 100 (even i) run a routine and 50 (every fourth)
    // also carry a scale tween.
    for (int i = 0; i < 200; ++i) {
        Node* n = e.CreateNode("N");
        n->CreateChild("child");
        auto* m = n->AddComponent<Mover>();
        if (i % 2 == 0) m->StartRoutine("pulse", Pulse(m));
        if (i % 4 == 0) Tweens::Scale(n, {2, 2, 1}, 1.0f).SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state)
        e.Step(1.0f / 30);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameStep200Nodes);

// Grid of 50 rotated boxes, ten columns by five rows, 100 units apart: i = 23 lands at (300, 200),
// turned by 161 degrees, on layer 2.
struct QueryWorld {
    Engine e{EngineConfig{}};
    QueryWorld() {
        Log::SetConsole(false);
        for (int i = 0; i < 50; ++i) {
            Node* n = e.CreateNode("C");
            n->setLocalPosition({static_cast<float>((i % 10) * 100), static_cast<float>((i / 10) * 100), 0});
            n->setLocalEulerAngles({0, 0, static_cast<float>(i * 7)});
            n->layer = i % 3;
            n->AddComponent<BoxCollider2D>()->size = {40, 60};
        }
    }
};

void BM_Raycast50(benchmark::State& state) {
    QueryWorld w;
    for (auto _ : state) {
        // The mask leaves out layer 0, which holds 17 of the 50 boxes. The ray starts left of the
        // grid and climbs only from y = 210 to 229 by x = 900, so it runs along the y = 200 row.
        auto h = Physics2D::Raycast({-50, 210}, {1, 0.02f}, 2000, LayerBit(1) | LayerBit(2));
        benchmark::DoNotOptimize(h);
    }
}
BENCHMARK(BM_Raycast50);

// The same with every collider moved before each query (no cached world boxes).
void BM_Raycast50AllMoved(benchmark::State& state) {
    QueryWorld w;
    std::vector<Node*> nodes = w.e.activeScene()->roots();
    float k = 0;
    for (auto _ : state) {
        k += 0.001f;
        for (Node* n : nodes)
            n->setLocalEulerAngles({0, 0, k});
        auto h = Physics2D::Raycast({-50, 210}, {1, 0.02f}, 2000, LayerBit(1) | LayerBit(2));
        benchmark::DoNotOptimize(h);
    }
}
BENCHMARK(BM_Raycast50AllMoved);

void BM_OverlapBox50(benchmark::State& state) {
    QueryWorld w;
    for (auto _ : state) {
        auto c = Physics2D::OverlapBox({410, 205}, {80, 40}, 30, ~0u);
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_OverlapBox50);

void BM_Instantiate30NodeTemplate(benchmark::State& state) {
    Log::SetConsole(false);
    Engine e(EngineConfig{});
    Json t = {{"name", "Fighter"},
              {"components", Json::array({{{"type", "BoxCollider2D"}, {"size", {60, 120}}}})}};
    Json children = Json::array();
    for (int i = 0; i < 29; ++i)
        children.push_back({{"name", "Part"},
                            {"position", {i, 0, 0}},
                            {"components", Json::array({{{"type", "BoxCollider2D"}, {"size", {10, 10}}}})}});
    t["children"] = children;
    for (auto _ : state) {
        auto r = Assets::InstantiateJson(t, "bench");
        // Destroyed inside the timed loop, so the cost covers teardown too and the scene does not
        // fill up with copies.
        DestroyImmediate(r.value());
    }
}
BENCHMARK(BM_Instantiate30NodeTemplate);

} // namespace
