// The rewind check over a table of fights: from every fight frame the fight is saved, run N
// frames, restored and run again with the same input, and both runs must agree frame by frame.
// The table has every fighter and every stage, the match modes (survival rounds included; the
// training room's helpers, which refill health and play the dummy back, stay outside
// the saved fight, so the room is not rewound), boosters (full energy, so transformations and ultimates come
// early), a revive, the player's side played by the bot or by nobody, and a fight of two people. What each
// fight went through is printed, so a table that stopped reaching a situation shows.
//   SKYCLASH_SYNC_FRAMES=6000 build/test/test_automation --gtest_filter='SyncTable*'  (longer fights)
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "automation/HeadlessBattle.h"
#include "battle/InGameManager.h"
#include "battle/SyncTest.h"
#include "fighter/BaseCharacter.h"
#include "platform/Events.h"
#include "platform/Log.h"
#include "tests/TempHome.h"

namespace {

struct FightCase {
    const char* request;
    bool bot;    // the player's side played by the bot (else nobody touches the controls)
    bool revive; // the player is revived once the result shows
};

const FightCase kTable[] = {
    {"player=0,npc=1,map=0,mode=VERSUS,difficulty=HARD", true, false},
    {"player=2,npc=3,map=1,mode=ARCADE,difficulty=HELL,boost=ki", true, false},
    {"player=4,npc=5,map=2,mode=SURVIVAL,difficulty=EASY,boost=power+hp+ki", true, false},
    {"player=6,npc=7,map=3,mode=VERSUS,difficulty=HELL", false, true},
    {"player=8,npc=9,map=4,mode=ARCADE,difficulty=MEDIUM,boost=power", true, false},
    {"player=10,npc=11,map=0,mode=VERSUS,difficulty=EASY,boost=ki", true, false},
    {"player=12,npc=13,map=3,mode=VERSUS,difficulty=MEDIUM,boost=hp", true, false},
    {"player=1,npc=0,map=2,mode=VERSUS,difficulty=MEDIUM,p2=human", true, false},
};

// Long rewinds cost most: the eight-frame run is the shortest.
int64_t Frames(int n) {
    const char* v = std::getenv("SKYCLASH_SYNC_FRAMES");
    if (v && std::atoll(v) > 0) return std::atoll(v);
    return n >= 8 ? 700 : 1200;
}

TEST(SyncTable, EveryFightOfTheTableRunsTheSameAfterARewind) {
    sky::Log::SetConsole(false);
    for (int n : {1, 2, 8}) {
        for (const FightCase& c : kTable) {
            SCOPED_TRACE(std::string(c.request) + " rewinding " + std::to_string(n));
            TempDir home("sync");
            HeadlessBattle::Options o;
            o.home = home.path();
            auto req = BattleRequest::Parse(c.request);
            ASSERT_TRUE(req.ok()) << req.error();
            o.request = req.value();
            o.seed = 40 + static_cast<uint64_t>(n);
            if (c.bot) o.bot = BotSkill{};
            HeadlessBattle run(o);
            std::map<std::string, int> seen;
            bool result = false;
            int listener = sky::Events::AddListener([&](const nlohmann::json& e) {
                std::string type = e.value("type", "");
                if (type == "state") ++seen[e.value("state", "")];
                if (type == "hud" && e.value("show", "") == "RESULT") result = true;
                if (type == "ko" || type == "newEnemy" || type == "reborn" || type == "hit") ++seen[type];
            });
            SyncTest sync(n);
            int revived = 0, topLevel = 0;
            std::optional<SyncMismatch> bad;
            while (run.frame() < Frames(n) && !bad && run.dataError().empty()) {
                bad = sync.Advance([&] { run.Step(); });
                if (InGameManager* b = run.battle())
                    for (BaseCharacter* f : {b->playerP1, b->npcP2})
                        if (f && !f->IsDestroyed()) topLevel = std::max(topLevel, f->currentPowerLevel);
                if (c.revive && result && revived == 0 && run.battle()) {
                    result = false;
                    ++revived;
                    run.battle()->Reborn();
                }
            }
            sky::Events::RemoveListener(listener);
            EXPECT_EQ(run.dataError(), "");
            EXPECT_FALSE(bad) << bad->Describe();
            EXPECT_GT(sync.framesChecked(), 0);
            // Only a new survival opponent makes the fight refuse a rewind.
            if (o.request.mode != GameMode::SURVIVAL) EXPECT_EQ(sync.refused(), 0);
            std::printf("  N=%d %-70s frames checked %6lld  hits %3d  ko %d  ultimate %d  transform %d  "
                        "new enemy %d  revive %d  refused %lld\n",
                        n, c.request, static_cast<long long>(sync.framesChecked()), seen["hit"], seen["ko"],
                        seen["UltimateMoveStateID"], topLevel, seen["newEnemy"], seen["reborn"],
                        static_cast<long long>(sync.refused()));
        }
    }
}

} // namespace
