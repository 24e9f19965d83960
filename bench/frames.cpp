// The frames players see, stepped and drawn every iteration at 1280x720 in software (the way a
// phone without a usable GPU, or the browser's canvas fallback, draws them):
//   BM_BusyFight/N      a moving fight kept busy: both fighters acting with full energy (blasts,
//                       ultimates, beam struggles, auras), plus N extra live sparks and dust clouds,
//                       so the cost's growth with the number of effects shows
//   BM_BusyFightDialog  the same fight under the adverts consent dialog
//   BM_ResultScreen     the result screen after a fight, with its buttons navigable
//   BM_MenuMissions     the main menu with the daily missions panel open over it
// Each iteration is one game step plus one whole drawn frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "automation/HeadlessBattle.h"
#include "backends/render/Offscreen.h"
#include "battle/InGameManager.h"
#include "bench/FightOptions.h"
#include "boot/BootOptions.h"
#include "fighter/FighterControl.h"
#include "platform/Ads.h"
#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Pool.h"
#include "screens/MenuView.h"

namespace {

bool Fighting(HeadlessBattle& run) {
    return run.battle() && run.battle()->phase == InGameManager::Phase::Fighting;
}

// Keeps both fighters busy on a 180-frame cycle: both fire their ultimates at its start (the
// beams lock into a struggle), then trade energy blasts; energy stays full and health is topped up
// so the fight never ends while it is measured. Between the forced moves the AI and the bot play.
void KeepBusy(HeadlessBattle& run, int frame) {
    InGameManager* b = run.battle();
    if (!b) return;
    int t = frame % 180;
    int side = 0;
    for (BaseCharacter* f : {b->playerP1, b->npcP2}) {
        auto* c = dynamic_cast<FighterControl*>(f);
        ++side;
        if (!c) continue;
        c->SetKI(c->maxKI);
        if (c->HP() < c->maxHP / 3) c->SetHP(c->maxHP);
        if (t == 0) c->ChangeState(c->states.ultimateMove);
        if (t >= 120 && t % 16 == side * 8 - 8) c->ChangeState(c->states.normalMove);
    }
}

// Extra effects on top of the fight's own: `count` sparks and dust clouds alive at once, each
// replaced after its lifetime, scattered around the fighters.
class ExtraEffects {
public:
    explicit ExtraEffects(int count) : count_(count) {}
    void Step(HeadlessBattle& run, int frame) {
        if (count_ <= 0) return;
        sky::SpawnPool* pool = sky::SpawnPool::Get("InGameEffect");
        InGameManager* b = run.battle();
        if (!pool || !b || !b->playerP1) return;
        sky::Vec3 centre = b->playerP1->node()->position();
        // A steady population: count / 15 new effects a frame, each despawned after 15 frames.
        int perFrame = std::max(1, count_ / 15);
        static const char* kinds[] = {"Effects/HitSpark", "Effects/HitSparkBig", "Effects/Dust",
                                      "Effects/BlockSpark"};
        for (int i = 0; i < perFrame; ++i) {
            int k = frame * perFrame + i;
            sky::Vec3 at{centre.x + static_cast<float>((k * 97) % 900) - 450,
                         centre.y + static_cast<float>((k * 61) % 400) - 200, 0};
            if (sky::Node* n = pool->Spawn(kinds[k % 4], at)) pool->Despawn(n, 0.5f);
        }
    }

private:
    int count_;
};

// SKYCLASH_BENCH_SHOT=PREFIX keeps each benchmark's last frame as PREFIX-NAME.png, to see what
// was measured.
void Shot(sky::OffscreenTarget& target, const std::string& name) {
    if (const char* prefix = std::getenv("SKYCLASH_BENCH_SHOT"))
        target.SavePng(std::string(prefix) + "-" + name + ".png");
}

// Steps a fresh fight to where both sides are fighting and acting.
void IntoFight(HeadlessBattle& run) {
    while (!Fighting(run) && run.frame() < 900)
        run.Step();
    for (int i = 0; i < 90 && Fighting(run); ++i) {
        KeepBusy(run, i + 1);
        run.Step();
    }
}

void BusyFight(benchmark::State& state, bool adsAnswered, int effects) {
    sky::Log::SetConsole(false);
    sky::Ads::Reset(); // the consent answer of the last home is not this one's
    HeadlessBattle run(BenchFightOptions(
        adsAnswered ? "skyclash-bench-frames" : "skyclash-bench-frames-dialog", 7, adsAnswered));
    auto target = sky::OffscreenTarget::Create();
    if (!target) {
        state.SkipWithError("no software renderer");
        return;
    }
    IntoFight(run);
    if (!run.battle()) {
        state.SkipWithError("the fight did not start");
        return;
    }
    ExtraEffects extra(effects);
    int frame = 0;
    for (auto _ : state) {
        KeepBusy(run, frame);
        extra.Step(run, frame++);
        run.Step();
        sky::RenderScene(run.engine(), target->BeginFrame());
    }
    Shot(*target, "fight-" + std::to_string(effects) + (adsAnswered ? "" : "-dialog"));
    state.SetItemsProcessed(state.iterations());
}

void BM_BusyFight(benchmark::State& state) {
    BusyFight(state, true, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_BusyFight)->Arg(0)->Arg(30)->Arg(120)->Unit(benchmark::kMillisecond);

void BM_BusyFightDialog(benchmark::State& state) {
    BusyFight(state, false, 0);
}
BENCHMARK(BM_BusyFightDialog)->Unit(benchmark::kMillisecond);

// The timed loop of a screen that needs nothing else each frame: a step and a drawn frame.
void StepAndDraw(benchmark::State& state, HeadlessBattle& run, sky::OffscreenTarget& target,
                 const char* shot) {
    for (auto _ : state) {
        run.Step();
        sky::RenderScene(run.engine(), target.BeginFrame());
    }
    Shot(target, shot);
    state.SetItemsProcessed(state.iterations());
}

// The result screen after a decided fight, its buttons navigable, drawn every frame.
void BM_ResultScreen(benchmark::State& state) {
    sky::Log::SetConsole(false);
    sky::Ads::Reset();
    HeadlessBattle run(BenchFightOptions("skyclash-bench-frames-result", 3));
    auto target = sky::OffscreenTarget::Create();
    if (!target) {
        state.SkipWithError("no software renderer");
        return;
    }
    run.RunToEnd(30 * 300);
    for (int i = 0; i < 150 && !run.resultShown(); ++i)
        run.Step();
    for (int i = 0; i < 60; ++i) // the screen's entrance is over
        run.Step();
    if (!run.resultShown()) {
        state.SkipWithError("no result screen");
        return;
    }
    StepAndDraw(state, run, *target, "result");
}
BENCHMARK(BM_ResultScreen)->Unit(benchmark::kMillisecond);

// The main menu with the daily missions panel open over it.
void BM_MenuMissions(benchmark::State& state) {
    sky::Log::SetConsole(false);
    sky::Ads::Reset();
    HeadlessBattle::Options o = BenchFightOptions("skyclash-bench-frames-menu", 3);
    o.bot.reset();
    HeadlessBattle run(o);
    BootOptions::battle.reset(); // read when the boot scene starts: it boots into the main menu
    auto target = sky::OffscreenTarget::Create();
    if (!target) {
        state.SkipWithError("no software renderer");
        return;
    }
    MenuView* menu = nullptr;
    for (int i = 0; i < 600 && !menu; ++i) {
        run.Step();
        menu = sky::FindObjectOfType<MenuView>();
    }
    if (!menu) {
        state.SkipWithError("the menu did not open");
        return;
    }
    menu->OnDailyMission();
    for (int i = 0; i < 60; ++i) // the panel has slid in
        run.Step();
    StepAndDraw(state, run, *target, "menu-missions");
}
BENCHMARK(BM_MenuMissions)->Unit(benchmark::kMillisecond);

} // namespace
