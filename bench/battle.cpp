// A whole headless fight at fixed 1/30 s steps: both fighters with their AI and the scripted
// player, the HUD, the camera and the effects. Reports simulated frames per second on one core
// and the heap allocations a fighting frame makes ("allocs": per frame, averaged).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "battle/HeadlessBattle.h"
#include "battle/InGameManager.h"
#include "bench/FightOptions.h"
#include "platform/Log.h"

// Every allocation of the program goes through these: the count is what a frame costs the heap.
// (GCC takes the malloc/free pair for a mismatch once they are inlined into its own callers.)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
namespace {
std::atomic<int64_t> g_allocations{0};
}
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

HeadlessBattle::Options FightOptions(uint64_t seed) {
    return BenchFightOptions("skyclash-bench-" + std::to_string(seed), seed);
}

// Frames of fighting only: boot and the start sequence are stepped outside the timing.
void BM_FightFrame(benchmark::State& state) {
    sky::Log::SetConsole(false);
    uint64_t seed = 1;
    auto run = std::make_unique<HeadlessBattle>(FightOptions(seed));
    auto fighting = [&] {
        InGameManager* b = run->battle();
        return b && b->phase == InGameManager::Phase::Fighting;
    };
    auto freshFight = [&] {
        run.reset();
        run = std::make_unique<HeadlessBattle>(FightOptions(++seed));
        while (!fighting() && run->frame() < 600)
            run->Step();
    };
    freshFight(); // before the timed loop: not measured
    int64_t frames = 0, allocations = 0;
    for (auto _ : state) {
        if (!fighting()) {
            state.PauseTiming();
            freshFight(); // the fight was decided: start another
            state.ResumeTiming();
        }
        int64_t before = g_allocations.load(std::memory_order_relaxed);
        run->Step();
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
        ++frames;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["allocs"] = benchmark::Counter(frames ? static_cast<double>(allocations) / frames : 0);
    run.reset();
}
BENCHMARK(BM_FightFrame)->Unit(benchmark::kMicrosecond);

} // namespace
