// Online play at a 150 ms round trip (±20 ms jitter, 2 % loss): two rollback sessions exchange
// their datagrams through the bad-network simulation on a hand-driven clock, one frame per 33 ms,
// each driven by its own script. Reports how often a side rolls back ("rollbacks_per_s", per
// second of play), how many frames it re-runs per second, and the slowest and mean frame on the
// machine ("worst_frame_us", "p999_frame_us", "mean_frame_us": reading the network, the rollback and
// the new frame).
// The fight here is the small test fight (net/ToyFight.h), so the figures are the session's own
// cost; a rollback of the real fight adds its restore and steps (see bench/battle.cpp).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "tests/net/NetFixture.h"

namespace {

void BM_Rollback150ms(benchmark::State& state) {
    double worstUs = 0, sumUs = 0;
    std::vector<double> times;
    uint64_t frames = 0, rollbacks = 0, rerun = 0, ticks = 0;
    for (auto _ : state) {
        nettest::MemoryNetwork network;
        nettest::FakeClock clock;
        net::NetConditions cond{38, 10, 1}; // on each side: 75 ms each way, ±20 ms, ~2 % lost
        nettest::Side a(network, clock, 1, cond, 1), b(network, clock, 2, cond, 2);
        if (!nettest::Connect(a, b, clock, 2)) {
            state.SkipWithError("no connection");
            return;
        }
        for (int t = 0; t < 3000; ++t) {
            clock.now += 33;
            for (nettest::Side* s : {&a, &b}) {
                auto t0 = std::chrono::steady_clock::now();
                s->session->Step(
                    net::ToyScriptInput(s == &a ? 11 : 22, s == &a ? 0 : 1, s->session->Frame()));
                double us =
                    std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
                worstUs = std::max(worstUs, us);
                times.push_back(us);
                sumUs += us;
                ++ticks;
            }
            if (a.session->State() != net::SessionState::Running &&
                b.session->State() != net::SessionState::Running)
                break;
        }
        for (nettest::Side* s : {&a, &b}) {
            frames += static_cast<uint64_t>(s->session->Frame());
            rollbacks += s->session->Stats().rollbacks;
            rerun += s->session->Stats().rollbackFrames;
        }
    }
    const double seconds = static_cast<double>(frames) / 30.0;
    state.counters["rollbacks_per_s"] = static_cast<double>(rollbacks) / std::max(seconds, 1e-9);
    state.counters["rerun_frames_per_s"] = static_cast<double>(rerun) / std::max(seconds, 1e-9);
    state.counters["worst_frame_us"] = worstUs;
    // The worst frame of a run on a shared machine is often the scheduler's; the 99.9th percentile is the
    // session's.
    if (!times.empty()) {
        auto at = times.begin() + static_cast<long>(times.size() * 999 / 1000);
        std::nth_element(times.begin(), at, times.end());
        state.counters["p999_frame_us"] = *at;
    }
    state.counters["mean_frame_us"] = sumUs / static_cast<double>(std::max<uint64_t>(ticks, 1));
}
BENCHMARK(BM_Rollback150ms)->Unit(benchmark::kMillisecond);

} // namespace
