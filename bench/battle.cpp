// A whole headless fight at fixed 1/30 s steps: both fighters with their AI and the scripted
// player, the HUD, the camera and the effects. Reports simulated frames per second on one core
// and the heap allocations a fighting frame makes ("allocs": per frame, averaged; "allocFrames":
// the share of frames that allocate at all). The second
// benchmark is the same fight under the adverts consent dialog (a home that has not answered it).
//
// SKYCLASH_ALLOC_TRACE=N (N call stacks, 20 when empty or not a number) records where every
// allocation of the timed frames comes from and prints the N call stacks that allocate most at
// exit, with the count a frame of each, over all the benchmarks run (pick one with a filter; the
// times measured while tracing are not worth reading):
//   SKYCLASH_ALLOC_TRACE=20 build/rel/bench_battle --benchmark_filter=BM_FightFrame$
#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "automation/HeadlessBattle.h"
#include "battle/InGameManager.h"
#include "bench/FightOptions.h"
#include "platform/Ads.h"
#include "platform/Log.h"

namespace {

std::atomic<int64_t> g_allocations{0};

// The tracer: a call stack per allocation while `g_tracing` is set (the timed frames only). Its
// own bookkeeping allocates too; `t_inTracer` keeps that out of the count and out of the trace.
constexpr int kDepth = 32;
using Stack = std::array<void*, kDepth>;
bool g_tracing = false;
thread_local bool t_inTracer = false;
int64_t g_tracedFrames = 0;
std::map<Stack, int64_t>* g_stacks = nullptr;

void RecordAllocation() {
    t_inTracer = true;
    Stack s{};
    backtrace(s.data(), kDepth);
    if (!g_stacks) g_stacks = new std::map<Stack, int64_t>;
    ++(*g_stacks)[s];
    t_inTracer = false;
}

int TraceCount() {
    const char* v = std::getenv("SKYCLASH_ALLOC_TRACE");
    if (!v) return 0;
    int n = std::atoi(v);
    return n > 0 ? n : 20;
}

// The loaded object holding a code address, and the address as that object's file knows it.
struct Where {
    bool found = false;
    std::string file; // empty: this program
    uintptr_t offset = 0;
};
Where Locate(void* pc) {
    struct Query {
        uintptr_t pc;
        Where where;
    } q{reinterpret_cast<uintptr_t>(pc) - 1, {}}; // a return address: the call is one byte before
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* q = static_cast<Query*>(data);
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                uintptr_t start = info->dlpi_addr + ph.p_vaddr;
                if (ph.p_type == PT_LOAD && q->pc >= start && q->pc < start + ph.p_memsz) {
                    q->where.found = true;
                    q->where.file = info->dlpi_name;
                    q->where.offset = q->pc - info->dlpi_addr;
                    return 1;
                }
            }
            return 0;
        },
        &q);
    return q.where;
}

// "function at file:line" for each address (inlined callers on lines of their own), one
// addr2line run per loaded object.
std::map<void*, std::string> Symbolise(const std::vector<void*>& pcs) {
    std::map<std::string, std::vector<std::pair<void*, uintptr_t>>> byFile;
    std::error_code ec;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    for (void* pc : pcs) {
        Where w = Locate(pc);
        if (w.found) byFile[w.file.empty() ? self : w.file].push_back({pc, w.offset});
    }
    std::map<void*, std::string> names;
    for (auto& [file, list] : byFile) {
        std::string listFile =
            (std::filesystem::temp_directory_path() / ("skyclash-trace-" + std::to_string(getpid())))
                .string();
        {
            std::ofstream out(listFile);
            for (auto& [pc, off] : list)
                out << std::hex << "0x" << off << "\n";
        }
        std::string cmd = "addr2line -C -f -i -p -e '" + file + "' < '" + listFile + "'";
        FILE* p = popen(cmd.c_str(), "r");
        std::string text;
        if (p) {
            char buf[4096];
            size_t n;
            while ((n = fread(buf, 1, sizeof buf, p)) > 0)
                text.append(buf, n);
            pclose(p);
        }
        std::filesystem::remove(listFile);
        // One address per line, its inlined callers on following lines starting " (inlined by)".
        size_t i = 0, pos = 0;
        while (pos < text.size() && i <= list.size()) {
            size_t end = text.find('\n', pos);
            std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
            pos = end == std::string::npos ? text.size() : end + 1;
            if (line.rfind(" (inlined by)", 0) == 0) {
                if (i > 0) names[list[i - 1].first] += "\n        " + line.substr(1);
            } else if (i < list.size()) {
                names[list[i++].first] = line;
            }
        }
    }
    return names;
}

// The game's own lines of a stack, cut at the benchmark's loop; standard-library lines (the
// allocators, std::function's plumbing) are left out but for the first, which names the container.
std::string GameLines(const Stack& s, std::map<void*, std::string>& names) {
    std::string out;
    bool first = true;
    for (int i = 2; i < kDepth && s[i]; ++i) { // 0-1: the tracer and operator new
        const std::string& name = names[s[i]];
        size_t pos = 0;
        while (pos <= name.size()) {
            size_t end = name.find('\n', pos);
            if (end == std::string::npos) end = name.size();
            std::string line = name.substr(pos, end - pos);
            pos = end + 1;
            size_t lead = line.find_first_not_of(' ');
            line = lead == std::string::npos ? "" : line.substr(lead);
            if (line.find("FightFrames") != std::string::npos) return out;
            bool library =
                line.find(" at /usr/") != std::string::npos || line.find("??") != std::string::npos;
            if (library && !first) continue;
            if (line.size() > 200) line = line.substr(0, 197) + "...";
            out += "    " + line + "\n";
            first = false;
        }
    }
    return out;
}

void PrintTrace(int top) {
    if (!g_stacks || g_tracedFrames == 0) {
        std::printf("allocation trace: no allocation in %lld traced frames\n",
                    static_cast<long long>(g_tracedFrames));
        return;
    }
    std::vector<void*> pcs;
    int64_t total = 0;
    for (auto& [s, n] : *g_stacks) {
        total += n;
        for (void* pc : s)
            if (pc) pcs.push_back(pc);
    }
    std::sort(pcs.begin(), pcs.end());
    pcs.erase(std::unique(pcs.begin(), pcs.end()), pcs.end());
    auto names = Symbolise(pcs);
    // Stacks that read the same once cut to the game's lines are one call site.
    std::map<std::string, int64_t> sites;
    for (auto& [s, n] : *g_stacks)
        sites[GameLines(s, names)] += n;
    std::vector<std::pair<std::string, int64_t>> sorted(sites.begin(), sites.end());
    std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.second > b.second; });
    std::printf("allocation trace: %lld allocations in %lld traced frames (%.3f a frame), %zu call sites\n",
                static_cast<long long>(total), static_cast<long long>(g_tracedFrames),
                static_cast<double>(total) / g_tracedFrames, sorted.size());
    // First the game's lines that allocate (the first of each stack that is not the library's),
    // then the whole stacks.
    std::map<std::string, int64_t> lines;
    for (auto& [text, n] : sorted) {
        size_t a = text.find('\n');
        size_t b = a == std::string::npos ? std::string::npos : text.find('\n', a + 1);
        std::string line = b == std::string::npos ? text : text.substr(a + 1, b - a - 1);
        lines[line] += n;
    }
    std::vector<std::pair<std::string, int64_t>> byLine(lines.begin(), lines.end());
    std::sort(byLine.begin(), byLine.end(), [](auto& a, auto& b) { return a.second > b.second; });
    std::printf("\nby the line that allocates:\n");
    for (auto& [line, n] : byLine)
        std::printf("%8.3f %s\n", static_cast<double>(n) / g_tracedFrames, line.c_str());
    std::printf("\nthe %d call stacks that allocate most:\n", top);
    if (static_cast<int>(sorted.size()) > top) sorted.resize(top);
    for (auto& [text, n] : sorted)
        std::printf("\n%.3f a frame (%lld):\n%s", static_cast<double>(n) / g_tracedFrames,
                    static_cast<long long>(n), text.c_str());
}

} // namespace

// Every allocation of the program goes through these: the count is what a frame costs the heap.
// (GCC takes the malloc/free pair for a mismatch once they are inlined into its own callers.)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t n) {
    if (!t_inTracer) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
        if (g_tracing) RecordAllocation();
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    if (!t_inTracer) g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// Frames of fighting only: boot and the start sequence are stepped outside the timing.
void FightFrames(benchmark::State& state, bool adsAnswered) {
    sky::Log::SetConsole(false);
    const bool trace = TraceCount() > 0;
    if (trace) {
        void* warm[1];
        backtrace(warm, 1); // the first call loads the unwinder: not in the trace
    }
    uint64_t seed = 1;
    // A home per fight, named for this process (benchmarks may run side by side), removed after.
    auto homeName = [&] { return "skyclash-bench-" + std::to_string(getpid()) + "-" + std::to_string(seed); };
    auto newRun = [&] {
        sky::Ads::Reset(); // the consent answer of the last home is not this one's
        return std::make_unique<HeadlessBattle>(BenchFightOptions(homeName(), seed, adsAnswered));
    };
    auto endRun = [&](std::unique_ptr<HeadlessBattle>& r) {
        r.reset();
        std::error_code ec;
        std::filesystem::remove_all(std::filesystem::temp_directory_path() / homeName(), ec);
    };
    auto run = newRun();
    auto fighting = [&] {
        InGameManager* b = run->battle();
        return b && b->phase == InGameManager::Phase::Fighting;
    };
    auto freshFight = [&] {
        endRun(run);
        ++seed;
        run = newRun();
        while (!fighting() && run->frame() < 600)
            run->Step();
    };
    freshFight(); // before the timed loop: not measured
    int64_t frames = 0, allocations = 0, allocatingFrames = 0;
    for (auto _ : state) {
        if (!fighting()) {
            state.PauseTiming();
            freshFight(); // the fight was decided: start another
            state.ResumeTiming();
        }
        int64_t before = g_allocations.load(std::memory_order_relaxed);
        g_tracing = trace;
        run->Step();
        g_tracing = false;
        int64_t made = g_allocations.load(std::memory_order_relaxed) - before;
        allocations += made;
        allocatingFrames += made > 0;
        ++frames;
    }
    if (trace) g_tracedFrames += frames;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["allocs"] = benchmark::Counter(frames ? static_cast<double>(allocations) / frames : 0);
    // The share of frames that allocate at all: each fight is a new game, so its first uses of
    // pools and effects are in these frames too.
    state.counters["allocFrames"] =
        benchmark::Counter(frames ? static_cast<double>(allocatingFrames) / frames : 0,
                           benchmark::Counter::kDefaults, benchmark::Counter::OneK::kIs1000);
    endRun(run);
}

void BM_FightFrame(benchmark::State& state) {
    FightFrames(state, true);
}
BENCHMARK(BM_FightFrame)->Unit(benchmark::kMicrosecond);

void BM_FightFrameUnderConsentDialog(benchmark::State& state) {
    FightFrames(state, false);
}
BENCHMARK(BM_FightFrameUnderConsentDialog)->Unit(benchmark::kMicrosecond);

// Prints the trace once the benchmarks are done.
struct TraceReport {
    ~TraceReport() {
        if (int top = TraceCount()) {
            t_inTracer = true;
            PrintTrace(top);
        }
    }
} g_traceReport;

} // namespace
