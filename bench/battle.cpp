// A whole headless fight at fixed 1/30 s steps: both fighters with their AI and the scripted
// player, the HUD, the camera and the effects. Reports simulated frames per second on one core.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "battle/HeadlessBattle.h"
#include "battle/InGameManager.h"
#include "platform/Log.h"

namespace {

HeadlessBattle::Options FightOptions(uint64_t seed) {
    HeadlessBattle::Options o;
    o.seed = seed;
    o.home = (std::filesystem::temp_directory_path() / ("skyclash-bench-" + std::to_string(seed))).string();
    std::filesystem::remove_all(o.home);
    o.request.player = 0;
    o.request.npc = 3;
    o.request.map = 1;
    o.request.mode = GameMode::VERSUS;
    o.request.difficulty = GameDifficulty::HARD;
    o.bot = BotSkill{};
    return o;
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
    int64_t frames = 0;
    for (auto _ : state) {
        if (!fighting()) {
            state.PauseTiming();
            freshFight(); // the fight was decided: start another
            state.ResumeTiming();
        }
        run->Step();
        ++frames;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    run.reset();
}
BENCHMARK(BM_FightFrame)->Unit(benchmark::kMicrosecond);

} // namespace
