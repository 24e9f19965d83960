// What two games agree on before an online fight, and the recording of one: both come from
// outside (the other player's game, a file), so a value out of bounds is refused, never used.
#include "net/OnlineFight.h"
#include "net/FightHooks.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/TempHome.h"

// Two round trips, a setup through bytes and a recording through a file, are each shown to work
// and then repeated with damaged data that must be refused. The setup cases check only the
// refusal, while the recording cases also look for the reason in the error text. The files the
// recording test writes share one path, so each case replaces the one before.
TEST(OnlineSetup, CarriesFighterStageAndSeedAndRefusesWhatIsNotASetup) {
    const net::FightSetup host{5, 2, 0x0123456789abcdefull};
    auto back = net::DecodeSetup(net::EncodeSetup(host));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, host);
    // The stage comes from the host alone: host {5, 2} and guest {3, 0} give player=5, npc=3 and
    // map=2, and the guest's own stage 0 goes unused.
    EXPECT_EQ(net::OnlineBattle(host, {3, 0, 0}), "player=5,npc=3,map=2,mode=VERSUS,p2=human");

    std::vector<uint8_t> good = net::EncodeSetup(host);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    auto with = [&](size_t at, uint8_t v) {
        auto b = good;
        b[at] = v;
        return b;
    };
    const Case bad[] = {
        {"empty", {}},
        {"one byte short", {good.begin(), good.end() - 1}},
        {"a byte too many",
         [&] {
             auto b = good;
             b.push_back(0);
             return b;
         }()},
        {"another version", with(0, 2)},
        {"fighter out of range", with(1, net::kMaxSetupIndex + 1)},
        {"stage out of range", with(2, 255)},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(net::DecodeSetup(c.bytes));
    }
}

TEST(OnlineRecording, ReadsBackWhatWasWrittenAndRefusesDamagedFiles) {
    TempDir dir{"online-rec"};
    const std::string path = (dir.path() / "fight.rec").string();
    net::OnlineRecording rec;
    rec.battle = "player=0,npc=3,map=1,mode=VERSUS,p2=human";
    rec.seed = 77;
    rec.player = 2;
    rec.stateHash = "00000000deadbeef";
    FighterInput right;
    right.x = -100;
    right.held = kButtonBlock;
    // The input belongs to player 2 in the first frame and to player 1 in the second, so swapped
    // columns or rows would not compare equal.
    rec.inputs = {{0, net::PackInput(right)}, {net::PackInput(right), 0}};
    std::string error;
    ASSERT_TRUE(net::WriteOnlineRecording(path, rec, &error)) << error;
    auto back = net::ReadOnlineRecording(path, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->battle, rec.battle);
    EXPECT_EQ(back->seed, 77u);
    EXPECT_EQ(back->player, 2);
    EXPECT_EQ(back->inputs, rec.inputs);

    const std::string head = R"({"type":"online-recording","battle":"player=0","seed":1,"frames":2})";
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    };
    const Case bad[] = {
        {"empty file", "", "no recording header"},
        {"not JSON", "frames 2\n0 0\n0 0\n", "bad header"},
        {"another kind of file",
         R"({"type":"recording","battle":"x","seed":1,"frames":0})"
         "\n",
         "not a recording of an online fight"},
        {"fewer frames than the header names", head + "\n0 0\n", "the file has 1"},
        {"a stick beyond its travel", head + "\n0 0\n101 0\n", "line 3"},
        {"a button no game has", head + "\n0 " + std::to_string(1u << 23) + "\n0 0\n", "line 2"},
        {"three numbers on a line", head + "\n0 0 0\n0 0\n", "line 2"},
        {"a frame count beyond any fight",
         R"({"type":"online-recording","battle":"x","seed":1,"frames":99999999})", "more frames"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the reader opens the file.
        std::ofstream(path, std::ios::trunc) << c.text;
        // Without this, a message left by the previous case could satisfy the search below.
        error.clear();
        EXPECT_FALSE(net::ReadOnlineRecording(path, &error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    EXPECT_FALSE(net::ReadOnlineRecording((dir.path() / "missing").string(), &error));
}
