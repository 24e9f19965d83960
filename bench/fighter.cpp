// One frame of a fight: both fighters built from their templates and stat assets, the opponent's
// ultimate beam growing towards the player while the player's energy blasts fly into it. The scene
// is re-armed every 90 frames (outside the timing) so a beam and blasts are always in flight.
#include <benchmark/benchmark.h>

#include <memory>

#include "battle/MatchSetup.h"
#include "fighter/PlayerControl.h"
#include "foundation/CharacterInfo.h"
#include "foundation/ConfigAI.h"
#include "foundation/ConfigTables.h"
#include "foundation/MapInfo.h"
#include "opponent/AIControl.h"
#include "opponent/NpcControl.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace {

std::vector<CharacterInfo> Levels(std::initializer_list<const char*> names) {
    std::vector<CharacterInfo> out;
    for (const char* n : names)
        if (auto r = LoadCharacterInfo(n); r.ok()) out.push_back(r.value());
    return out;
}

void BM_FightFrame(benchmark::State& state) {
    sky::Log::SetConsole(false);
    sky::EngineConfig cfg;
    cfg.seed = 3;
    sky::Engine engine(cfg);
    sky::Assets::SetRoot(SKYCLASH_DEFAULT_DATA_DIR);
    ConfigTables::configAI = std::make_shared<ConfigAI>();
    MatchSetup::I()->gameMode = GameMode::ARCADE;

    sky::Node* map = engine.CreateNode("Map");
    map->tag = "MAP";
    auto* info = map->AddComponent<MapInfo>();
    info->left = -1000;
    info->right = 1000;
    info->ground = -300;
    info->sky = 600;

    auto p = sky::Assets::Instantiate("Characters/PLAYER");
    auto n = sky::Assets::Instantiate("Characters/AI");
    if (!p.ok() || !n.ok()) {
        state.SkipWithError("templates do not load");
        return;
    }
    auto* player = p.value()->GetComponent<PlayerControl>();
    auto* npc = n.value()->GetComponent<NpcControl>();
    player->InitFighter(Levels({"kairen_0", "kairen_1"}));
    npc->InitFighter(Levels({"sora_0", "sora_1"}));
    if (player->levelPowerInfo.empty() || npc->levelPowerInfo.empty()) {
        state.SkipWithError("stat assets do not load");
        return;
    }
    player->opponent = npc;
    npc->opponent = player;
    player->StartFight();
    npc->StartFight();
    npc->aiControl->owner = nullptr; // the benchmark drives the opponent

    auto rearm = [&] {
        player->node()->setPosition({-350, 0, 0});
        npc->node()->setPosition({350, 0, 0});
        player->SetHP(player->maxHP);
        npc->SetHP(npc->maxHP);
        player->ChangeState(player->states.idle);
        npc->ChangeState(npc->states.idle);
        npc->SetKI(npc->maxKI);
        npc->ChangeState(npc->states.ultimateMove);
    };
    rearm();
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 90 == 0) {
            state.PauseTiming();
            rearm();
            state.ResumeTiming();
        }
        // Once the beam is out, a blast every 12 frames flies into it.
        if (frame % 90 > 40 && frame % 12 == 0) {
            player->SetKI(player->maxKI);
            player->ChangeState(player->states.normalMove);
        }
        engine.Step(1.0f / 30);
    }
    ConfigTables::configAI.reset();
}
BENCHMARK(BM_FightFrame)->Unit(benchmark::kMicrosecond);

} // namespace
