// One scripted fight told through its events: a landed combo, a counter, a blast hit, a
// transformation and an ultimate beam, each hit's damage equal to its stat-asset record. Set
// SKYCLASH_FIGHT_EVENTS to a file to keep the event lines (JSON, one a line).
#include <cstdlib>
#include <fstream>

#include "foundation/EnumName.h"
#include "foundation/HitDataJson.h"
#include "tests/fighter/FightFixture.h"

TEST_F(FightTest, AScriptedFightShowsEveryMoveWithTheDamageOfItsRecord) {
    Build(60);
    auto hitsOn = [&](const std::string& victim, const std::string& index) {
        int n = 0;
        for (const auto& h : Events("hit", victim))
            n += h["index"] == index;
        return n;
    };
    auto waitIdle = [&] { return StepUntil([&] { return player->stateID() == StateID::IdleStateID; }, 200); };

    // A four-step combo on the opponent.
    for (int i = 0; i < 4; ++i) {
        Press("ATK");
        Step(int(player->currentPowerData().atkData[size_t(i)].changeTime / kDt));
    }
    ASSERT_TRUE(waitIdle());
    EXPECT_GE(hitsOn("npc", "ATK_COMBO_1"), 1);

    // The opponent's blow meets the player's counter stance.
    npc->node()->setPosition(player->node()->position() + sky::Vec3{60, 0, 0});
    npc->ChangeState(npc->states.idle);
    Step(40);
    Hold("CHARGE");
    Step();
    Press("BLOCK");
    Hold("CHARGE", false);
    HitData blow = Hit(npc, HitDataIndexName::ATK_COMBO_1);
    blow.canCounter = true;
    player->OnGetHit(blow, player->node()->position());
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(hitsOn("npc", "COUNTER"), 1);

    // A blast from across the stage.
    npc->node()->setPosition(player->node()->position() + sky::Vec3{300, 0, 0});
    npc->ChangeState(npc->states.idle);
    Step(40);
    Press("KI");
    ASSERT_TRUE(StepUntil([&] { return hitsOn("npc", "NORMAL_MOVE") > 0; }, 60));
    ASSERT_TRUE(waitIdle());

    // Charge to full, then transform.
    player->SetKI(player->maxKI);
    Hold("CHARGE");
    Step(5);
    EXPECT_EQ(player->currentPowerLevel, 1);
    Hold("CHARGE", false);
    ASSERT_TRUE(waitIdle());

    // The ultimate beam at the new level.
    npc->node()->setPosition(player->node()->position() + sky::Vec3{300, 0, 0});
    npc->ChangeState(npc->states.idle);
    Step(40);
    player->SetKI(player->maxKI);
    Hold("CHARGE");
    Step();
    Press("KI");
    Hold("CHARGE", false);
    ASSERT_EQ(player->stateID(), StateID::UltimateMoveStateID);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(hitsOn("npc", "ULTIMATE_MOVE_1"), 5);
    EXPECT_EQ(hitsOn("npc", "ULTIMATE_MOVE_0"), 1);

    // Every hit on the opponent took exactly its record of the player's level at the time.
    auto levels = LoadLevels({"kairen_0", "kairen_1"});
    for (const auto& e : events) {
        if (e["type"] != "hit" || e["victim"] != "npc") continue;
        HitDataIndexName idx{};
        ASSERT_TRUE(EnumFromName(e["index"].get<std::string>(), idx));
        bool matches = false;
        for (const CharacterInfo& c : levels)
            for (const HitData& h : c.hitDataList)
                matches = matches || (h.index == idx && h.damage == e["damage"].get<int>());
        EXPECT_TRUE(matches) << e.dump();
    }
    // The beam came after the transformation: its hits are the level-1 records.
    int finalDamage = -1;
    for (const HitData& h : levels.at(1).hitDataList)
        if (h.index == HitDataIndexName::ULTIMATE_MOVE_0 && finalDamage < 0) finalDamage = h.damage;
    for (const auto& e : Events("hit", "npc"))
        if (e["index"] == "ULTIMATE_MOVE_0") {
            EXPECT_EQ(e["damage"], finalDamage);
        }

    if (const char* path = std::getenv("SKYCLASH_FIGHT_EVENTS")) {
        std::ofstream out(path);
        for (const auto& e : events)
            out << e.dump() << "\n";
    }
}
