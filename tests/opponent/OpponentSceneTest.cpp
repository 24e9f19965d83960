// A headless fight against a player who only stands and now and then attacks: the opponent, built
// from its template, walks in, attacks, blocks, charges, fires and transforms on its own, and the
// camera keeps both fighters in view.
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "battle/MatchSetup.h"
#include "camera/BattleCamera.h"
#include "fighter/PlayerControl.h"
#include "foundation/ConfigAI.h"
#include "foundation/ConfigTables.h"
#include "foundation/MapInfo.h"
#include "opponent/NpcControl.h"
#include "platform/Assets.h"
#include "platform/Backend.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Events.h"
#include "platform/Log.h"
#include "platform/Physics.h"

namespace {

// Runs one long fight on a real engine and judges it from what was recorded on the way. The test
// sets the shared match setup, AI table and asset root first, then builds the map, the camera rig
// and both fighters, links them and starts the fight. Each frame moves the player by a fixed
// timetable, steps the engine and counts whether both fighters are in view, while a listener
// collects the classes of the states the opponent enters. The checks come after the last frame, so
// they say what happened during the fight but not when.
CharacterInfo Level(int maxHP) {
    CharacterInfo c;
    c.fighterName = "Scene";
    c.animatorController = "default";
    c.maxHP = maxHP;
    c.maxKI = 100;
    c.moveSpd = {200, 100};
    c.atkData.resize(4);
    for (auto& a : c.atkData) {
        a.spdMax = 100;
        a.moveTime = 0.1f;
        a.changeTime = 0.2f;
        a.endTime = 0.4f;
    }
    c.dashStateData = {0.1f, 0.3f, 0.5f, 20};
    c.counterStateData.endTime = 0.5f;
    c.counterStateData.counterTime = 0.5f;
    c.chargeEnergyData = {40, 0.2f, 0.5f};
    c.normalMoveData.endTime = 0.4f;
    c.normalMoveData.kiCost = 15;
    c.superMoveData.endMoveTime = 0.5f;
    c.superMoveData.endAtkTime = 0.5f;
    c.ultimateMoveData.kiCost = 60;
    c.ultimateMoveData.endTime = 1.0f;
    c.ultimateMoveData.chargeEnergyTime = 0.5f;
    return c;
}

// The id is the same 11 that the test writes to enemyAILv; change the two together.
ConfigAIRecord Aggressive() {
    ConfigAIRecord r = AIControl::DefaultProfile();
    r.id = 11;
    r.melee_rate = 50;
    r.diffcult = 3; // quick to react: the player's short moves are answered while they last
    r.defend_rate = 60;
    r.counter_atk_rate = 60;
    r.normal_skill_rate = 40;
    r.charge_rate = 40;
    r.transorm_rate = 50;
    return r;
}

TEST(OpponentScene, FightsOnItsOwnAndStaysInView) {
    sky::Log::SetConsole(false);
    sky::EngineConfig cfg;
    cfg.seed = 7;
    sky::Engine engine(cfg);
    // The shared generator is seeded as well as the engine, with the same 7, to keep the run
    // repeatable.
    sky::Rand().Seed(7);
    // Has to come before Instantiate, which loads the opponent's template by its path.
    sky::Assets::SetRoot(SKYCLASH_DEFAULT_DATA_DIR);
    ConfigTables::configAI = std::make_shared<ConfigAI>();
    ConfigTables::configAI->records.push_back(Aggressive());
    MatchSetup* gm = MatchSetup::I();
    gm->gameMode = GameMode::ARCADE;
    gm->enemyAILv = 11;

    sky::Node* map = engine.CreateNode("Map");
    map->tag = "MAP";
    auto* info = map->AddComponent<MapInfo>();
    info->left = -300;
    info->right = 300;
    info->ground = -100;
    info->sky = 200;

    sky::Node* rig = engine.CreateNode("CameraRig");
    rig->setPosition({0, 0, -30});
    auto* cam = rig->AddComponent<BattleCamera>();
    sky::Node* camNode = rig->CreateChild("Main Camera");
    camNode->AddComponent<sky::Camera>()->orthographicSize = 130;
    camNode->AddComponent<CameraShake>();

    sky::Node* p = engine.CreateNode("PLAYER");
    sky::Node* pBody = p->CreateChild("BODY");
    // The opponent's opMask is checked against this same layer below; the two must agree.
    pBody->layer = 8;
    pBody->AddComponent<sky::BoxCollider2D>()->size = {40, 80};
    auto* player = p->AddComponent<PlayerControl>();
    p->setPosition({-200, 0, 0});

    auto made = sky::Assets::Instantiate("Characters/AI");
    // Stops here with the loader's message, since value() below needs a successful result.
    ASSERT_TRUE(made.ok()) << made.error();
    sky::Node* n = made.value();
    n->setPosition({200, 0, 0});
    auto* npc = n->GetComponent<NpcControl>();
    ASSERT_NE(npc, nullptr);
    ASSERT_NE(n->GetComponent<AIControl>(), nullptr);
    EXPECT_EQ(npc->opMask, sky::LayerBit(8));

    player->InitFighter({Level(100000)});
    // Two levels give the opponent one to transform into. The high health of both fighters keeps a
    // knock-out from ending the fight early.
    npc->InitFighter({Level(100000), Level(120000)});
    player->opponent = npc;
    npc->opponent = player;
    cam->SetP(p, n);
    player->StartFight();
    npc->StartFight();

    std::set<std::string> visited;
    // The player's state changes arrive here too, so events are filtered by fighter.
    int listener = sky::Events::AddListener([&](const nlohmann::json& j) {
        if (j.value("type", "") == "state" && j.value("fighter", "") == "npc")
            visited.insert(j.value("class", ""));
    });
    int inView = 0;
    const int frames = 30 * 60;
    // The player attacks at frames 45, 135, 225 and so on if it is idle: a combo at 45 and 225, a
    // normalMove at 135 and 315. At frames 100, 250, 400 it is put on the other side of the map's
    // centre from the opponent.
    for (int f = 0; f < frames; ++f) {
        // Now and then the player throws a blast or starts a combo, which the opponent may block.
        if (f % 90 == 45 && player->stateID() == StateID::IdleStateID)
            player->ChangeState(f % 180 == 45 ? player->states.atkCombo[0] : player->states.normalMove);
        // ... and flies off to the far side, out of melee range.
        if (f % 150 == 100) p->setPosition({n->position().x > 0 ? -250.0f : 250.0f, 50, 0});
        engine.Step(1.0f / 30);
        // orthographicSize is half the height of the view, so half the width is that times the
        // aspect.
        const float hh = cam->mainCamera->orthographicSize, hw = hh * BattleCamera::ViewAspect();
        sky::Vec3 c = rig->position();
        bool both = true;
        for (sky::Node* fighter : {p, n}) {
            // Measures the fighter's node position, not its whole body, so a body partly past the
            // edge still counts as in view.
            sky::Vec3 q = fighter->position();
            both = both && std::fabs(q.x - c.x) <= hw && std::fabs(q.y - c.y) <= hh;
        }
        inView += both;
    }
    // The listener writes into the local set, so it must not outlive this test.
    sky::Events::RemoveListener(listener);
    ConfigTables::configAI.reset();

    for (const char* s : {"NPCMoveState", "NPCAtkComboState", "NPCBlockState", "NPCChargeEnergyState"})
        EXPECT_TRUE(visited.count(s)) << s;
    // Either ranged move will do, as which one comes up depends on energy and rolls.
    EXPECT_TRUE(visited.count("NPCNormalMoveState") || visited.count("NPCUltimateMoveState"));
    EXPECT_EQ(npc->currentPowerLevel, 1) << "the opponent transforms when its energy is full";
    // 95% of 1800 frames is 1710, so at least 1711 must show both; the rest leaves the camera time
    // to catch up after the player's jumps.
    EXPECT_GT(inView, frames * 95 / 100);
}

} // namespace
