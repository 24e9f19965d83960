// Cost of the opponent's thinking: one AI decision, and the reactions of a walking opponent.
#include <benchmark/benchmark.h>

#include <memory>

#include "battle/MatchSetup.h"
#include "fighter/PlayerControl.h"
#include "foundation/ConfigAI.h"
#include "foundation/ConfigTables.h"
#include "opponent/AIControl.h"
#include "opponent/AIFighter.h"
#include "opponent/NpcControl.h"
#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace {

// A fighter that accepts every request, so the AI's own work is what is measured.
class BenchFighter : public sky::Component, public AIFighter {
public:
    // With AIMaxKi() at 100 this is a steady 60 % energy. Nothing here spends or refills it, so
    // energy-dependent choices see the same value on every call.
    float ki = 60;
    sky::Vec3 opp{150, 20, 0};
    // Counts the state changes the AI asks for. AIGo() only increments it and enters no state, so
    // the fighter is the same after a request as before it.
    int changes = 0;
    bool AITraining() const override { return false; }
    float AIKi() const override { return ki; }
    float AIMaxKi() const override { return 100; }
    bool AIIsMaxPowerLevel() const override { return false; }
    bool AIHasOpponent() const override { return true; }
    bool AIOpponentDead() const override { return false; }
    bool AIOpponentMaxPowerLevel() const override { return false; }
    sky::Vec3 AIOpponentPosition() const override { return opp; }
    bool AICanEnter(AIState) override { return true; }
    void AIGo(AIState) override { ++changes; }
    void AISetBlockTime(float) override {}
    void AISetMoveDirection(sky::Vec2) override {}
    void AIResetDash() override {}
    void AIResetMove() override {}
};

// Shared setup for the two AI-only benchmarks. The config and the AI level are set before any
// component exists, and InitData() runs once the fighter and the AI sit on the same node. The raw
// pointers are for use only while this World and its engine live.
struct World {
    World() {
        sky::Log::SetConsole(false);
        sky::EngineConfig cfg;
        engine = std::make_unique<sky::Engine>(cfg);
        ConfigTables::configAI = std::make_shared<ConfigAI>();
        MatchSetup::I()->enemyAILv = -1; // the default profile: every branch has a chance
        sky::Node* n = engine->CreateNode("NPC_Bench");
        fighter = n->AddComponent<BenchFighter>();
        ai = n->AddComponent<AIControl>();
        ai->InitData();
    }
    std::unique_ptr<sky::Engine> engine;
    BenchFighter* fighter;
    AIControl* ai;
};

void BM_AIDecision(benchmark::State& state) {
    World w;
    float d = 40;
    for (auto _ : state) {
        w.fighter->opp = {d, 0, 0};
        // Runs 40, 47, 54 and so on up to 306, the first value above 300, then returns to 40: 39
        // distances per sweep.
        d = d > 300 ? 40 : d + 7; // sweep melee, strong-attack and far distances
        benchmark::DoNotOptimize(w.ai->GetNewTask());
    }
}
BENCHMARK(BM_AIDecision);

void BM_AIMoveThinkingWithAlerts(benchmark::State& state) {
    World w;
    w.ai->currentTask = TaskIndex::WantToAtk;
    w.fighter->opp = {150, 20, 0};
    for (auto _ : state) {
        // Raised again on each pass, because the reset below ends the previous one. Together with
        // restoring currentTask, this starts every iteration from the same alerts and task.
        w.ai->alertNormalMove = w.ai->alertAtkCombo = w.ai->alertCounter = true;
        w.ai->MoveStateThinking();
        w.ai->ResetAlertData();
        w.ai->currentTask = TaskIndex::WantToAtk;
    }
    benchmark::DoNotOptimize(w.fighter->changes);
}
BENCHMARK(BM_AIMoveThinkingWithAlerts);

// One level of made-up stats, so this benchmark needs no stat assets. Both move costs fit in
// maxKI: 60 for the ultimate and 15 for a normal move, against 100.
CharacterInfo BenchLevel() {
    CharacterInfo c;
    c.fighterName = "Bench";
    c.maxHP = 1000000;
    c.maxKI = 100;
    c.moveSpd = {200, 100};
    c.atkData.resize(4);
    for (auto& a : c.atkData) {
        a.changeTime = 0.2f;
        a.endTime = 0.4f;
    }
    c.dashStateData = {0.1f, 0.3f, 0.5f, 20};
    c.chargeEnergyData = {40, 0.2f, 0.5f};
    c.normalMoveData.endTime = 0.4f;
    c.normalMoveData.kiCost = 15;
    c.superMoveData.endMoveTime = 0.5f;
    c.superMoveData.endAtkTime = 0.5f;
    c.ultimateMoveData.kiCost = 60;
    c.ultimateMoveData.endTime = 1;
    return c;
}

// One opponent frame step (its state's frame work, the AI's thinking, the alert reset) in a
// running fight against an idle player.
void BM_OpponentFrameStep(benchmark::State& state) {
    sky::Log::SetConsole(false);
    sky::EngineConfig cfg;
    sky::Engine engine(cfg);
    ConfigTables::configAI = std::make_shared<ConfigAI>();
    MatchSetup::I()->enemyAILv = -1;
    sky::Node* p = engine.CreateNode("PLAYER");
    p->CreateChild("BODY");
    auto* player = p->AddComponent<PlayerControl>();
    sky::Node* n = engine.CreateNode("AI");
    n->CreateChild("BODY");
    auto* npc = n->AddComponent<NpcControl>();
    n->AddComponent<AIControl>();
    p->setPosition({-150, 0, 0});
    player->InitFighter({BenchLevel()});
    npc->InitFighter({BenchLevel(), BenchLevel()});
    // Each side gets its opponent after both are initialised and before either StartFight().
    player->opponent = npc;
    npc->opponent = player;
    player->StartFight();
    npc->StartFight();
    // The loop calls npc->Update() directly instead of stepping the engine, so the frame time is
    // set by hand, once, to a thirtieth of a second. The player's Update() is not called by the
    // loop either, which keeps its work out of the timing.
    sky::Time().deltaTime = 1.0f / 30;
    for (auto _ : state)
        npc->Update();
    benchmark::DoNotOptimize(npc->stateID());
}
BENCHMARK(BM_OpponentFrameStep);

} // namespace
