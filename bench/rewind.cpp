// What rewinding the fight costs: saving its whole state, restoring it, and a rollback of eight
// frames (restore, then eight frame steps with both sides' input). The fight is the battle
// benchmarks' one, run into the thick of it first (both fighters moving, blasts out). Reports
// the size of the saved state in bytes.
//   taskset -c 3 build/rel/bench_rewind
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "automation/HeadlessBattle.h"
#include "battle/BattleFight.h"
#include "bench/FightOptions.h"

namespace {

// The fight, stepped until it has been on for a while; kept for every benchmark of the program.
HeadlessBattle& TheBattle() {
    static std::unique_ptr<HeadlessBattle> battle = [] {
        auto b = std::make_unique<HeadlessBattle>(
            BenchFightOptions("skyclash-bench-rewind-" + std::to_string(::getpid())));
        while (b->frame() < 600 && Fight::Current() == nullptr)
            b->Step();
        for (int i = 0; i < 300; ++i)
            b->Step();
        return b;
    }();
    return *battle;
}

BattleFight& Current() {
    TheBattle();
    return *static_cast<BattleFight*>(Fight::Current());
}

void BM_Save(benchmark::State& st) {
    BattleFight& f = Current();
    FightState s;
    f.Save(s);
    for (auto _ : st) {
        f.Save(s);
        benchmark::DoNotOptimize(s.bytes.data());
    }
    st.counters["bytes"] = double(s.size());
    st.counters["parts"] = double(s.parts.size());
}
BENCHMARK(BM_Save);

void BM_Restore(benchmark::State& st) {
    BattleFight& f = Current();
    FightState s = f.Save();
    for (auto _ : st)
        benchmark::DoNotOptimize(f.Restore(s));
}
BENCHMARK(BM_Restore);

void BM_Hash(benchmark::State& st) {
    BattleFight& f = Current();
    for (auto _ : st)
        benchmark::DoNotOptimize(f.Hash());
}
BENCHMARK(BM_Hash);

// Restore and eight steps: what online play does when a late input arrives eight frames back.
void BM_Rollback8(benchmark::State& st) {
    BattleFight& f = Current();
    FightState s = f.Save();
    FrameInput in;
    in.player[0].x = 100;
    in.player[1].pressed = kButtonAttack;
    for (auto _ : st) {
        f.Restore(s);
        for (int i = 0; i < 8; ++i)
            f.Step(in);
    }
    f.Restore(s);
}
BENCHMARK(BM_Rollback8);

// One step alone, for reading the rollback against.
void BM_Step(benchmark::State& st) {
    BattleFight& f = Current();
    FightState s = f.Save();
    FrameInput in;
    int n = 0;
    for (auto _ : st) {
        f.Step(in);
        if (++n == 8) {
            st.PauseTiming();
            f.Restore(s);
            n = 0;
            st.ResumeTiming();
        }
    }
    f.Restore(s);
}
BENCHMARK(BM_Step);

} // namespace
