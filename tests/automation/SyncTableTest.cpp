// The rewind check over a table of fights: from every fight frame the fight is saved, run N
// frames, restored and run again with the same input, and both runs must agree frame by frame.
// The table has every fighter and every stage, the match modes (survival rounds included, and the
// training room with its dummy, energy help and a recording played back), boosters (full energy,
// so transformations and ultimates come early), a revive, the player's side played by the bot or
// by nobody, and a fight of two people. What each fight went through is printed, so a table that
// stopped reaching a situation shows.
//   SKYCLASH_SYNC_FRAMES=6000 build/test/test_automation --gtest_filter='SyncTable*'  (longer fights)
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "automation/HeadlessBattle.h"
#include "battle/BattleFight.h"
#include "battle/InGameManager.h"
#include "battle/SyncTest.h"
#include "fighter/BaseCharacter.h"
#include "fighter/FighterControl.h"
#include "fighter/states/SpecialMoveStates.h"
#include "platform/Events.h"
#include "platform/Log.h"
#include "tests/TempHome.h"
#include "training/PracticeRoom.h"

namespace {

struct FightCase {
    const char* request;
    bool bot;              // the player's side played by the bot (else nobody touches the controls)
    bool revive;           // the player is revived once the result shows
    bool playback = false; // a training dummy given a recording to play back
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
    {"player=5,npc=6,map=1,mode=TRAINING,difficulty=MEDIUM,practice=jump,energy=refill,refill=1", true,
     false},
    {"player=11,npc=2,map=4,mode=TRAINING,difficulty=MEDIUM,practice=playback,energy=unlimited", true, false,
     true},
};

// A recording for the dummy: walk in, a combo, a blast, the strong attack, a guard, a charge.
std::vector<ControlFrame> DummyRecording() {
    std::vector<ControlFrame> frames(120);
    for (int i = 0; i < 20; ++i)
        frames[size_t(i)].x = -1;
    for (int i : {24, 30, 36, 42})
        frames[size_t(i)].held = ControlFrame::ATK;
    frames[60].held = ControlFrame::KI;
    frames[75].held = frames[76].held = ControlFrame::CHARGE;
    frames[76].held |= ControlFrame::ATK;
    for (int i = 95; i < 105; ++i)
        frames[size_t(i)].held = ControlFrame::BLOCK;
    for (int i = 108; i < 118; ++i)
        frames[size_t(i)].held = ControlFrame::CHARGE;
    return frames;
}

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
            bool recordingGiven = false;
            while (run.frame() < Frames(n) && !bad && run.dataError().empty()) {
                if (c.playback && !recordingGiven && PracticeRoom::Current()) {
                    PracticeRoom::Current()->director.SetRecorded(DummyRecording());
                    recordingGiven = true;
                }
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

// Two people fire the ultimate on the same frame: the beams lock, both push at their own pace
// until one gives way. Run once straight and once with a rewind of 8 from every frame, the fight
// goes through the same states: a rewind that left part of the struggle behind (which beam holds
// which) shows, even where both runs of a window would agree with each other.
struct StruggleRun {
    std::vector<FightState> states; // the fight after each frame
    int lockedFrames = 0, ended = 0;
    std::optional<SyncMismatch> bad;
    int64_t refused = 0;
};

StruggleRun RunStruggle(bool rewinding) {
    StruggleRun r;
    TempDir home("sync-struggle");
    HeadlessBattle::Options o;
    o.home = home.path();
    o.request = BattleRequest::Parse("player=3,npc=5,map=1,mode=VERSUS,difficulty=MEDIUM,p2=human").value();
    HeadlessBattle run(o);
    while (run.frame() < 1000 && !(run.battle() && run.battle()->phase == InGameManager::Phase::Fighting))
        run.Step();
    auto* fight = dynamic_cast<BattleFight*>(Fight::Current());
    EXPECT_TRUE(run.battle() && fight);
    if (!run.battle() || !fight) return r;
    FighterControl* side[2] = {dynamic_cast<FighterControl*>(run.battle()->playerP1),
                               dynamic_cast<FighterControl*>(run.battle()->npcP2)};
    for (FighterControl* f : side) {
        EXPECT_NE(f, nullptr);
        if (!f) return r;
        f->SetKI(f->maxKI);
    }
    auto struggling = [](FighterControl* f) {
        auto* u = dynamic_cast<UltimateMoveStateBase*>(f->currentState);
        return u && u->hitUltimateMove;
    };
    // Both press CHARGE and KI together, then push every 3rd and every 5th frame.
    auto input = [](int frame) {
        FrameInput in;
        for (int s = 0; s < 2; ++s) {
            FighterInput& p = in.player[size_t(s)];
            if (frame == 1) p.held = p.pressed = kButtonCharge | kButtonKi;
            if (frame > 1 && frame % (s == 0 ? 3 : 5) == 0) p.held = p.pressed = kButtonPush;
        }
        return in;
    };
    SyncTest sync(8);
    int firstRun = 0; // the frames run for the first time (the sync test runs ahead of the state)
    bool wasLocked = false;
    for (int f = 0; f < 400 && !r.bad && r.ended == 0; ++f) {
        if (rewinding)
            r.bad = sync.Advance([&] { fight->Step(input(firstRun++)); });
        else
            fight->Step(input(f));
        r.states.push_back(fight->Save());
        const bool locked = struggling(side[0]) && struggling(side[1]);
        r.lockedFrames += locked;
        if (wasLocked && !locked) ++r.ended;
        wasLocked = locked;
    }
    r.refused = sync.refused();
    return r;
}

TEST(SyncTable, ABeamStruggleRunsTheSameWithRewindsAsWithout) {
    sky::Log::SetConsole(false);
    const StruggleRun straight = RunStruggle(false);
    EXPECT_GT(straight.lockedFrames, 8) << "the beams never locked for longer than a rewind";
    EXPECT_EQ(straight.ended, 1) << "the struggle did not end within the run";
    const StruggleRun rewound = RunStruggle(true);
    EXPECT_FALSE(rewound.bad) << rewound.bad->Describe();
    EXPECT_EQ(rewound.refused, 0);
    for (size_t i = 0; i < std::min(straight.states.size(), rewound.states.size()); ++i) {
        size_t at = 0;
        const std::string part = FightState::FirstDifference(straight.states[i], rewound.states[i], &at);
        ASSERT_EQ(part, "") << "the fights part at frame " << i << " of the run (byte " << at << ")";
    }
    EXPECT_EQ(rewound.states.size(), straight.states.size());
    EXPECT_EQ(rewound.lockedFrames, straight.lockedFrames);
}

} // namespace
