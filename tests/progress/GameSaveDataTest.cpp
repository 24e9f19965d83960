// The stored progress record against hand-written golden files, and the reader's tolerance.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/Clock.h"
#include "progress/GameSaveData.h"
#include "tests/progress/ZoneGuard.h"

namespace {

// Checks the stored progress record in both directions: what it writes must equal golden files
// character for character, and what it reads must survive absent, unknown and faulty members. Zone
// and clock are fixed for each test, because local dates are written with their offset and a new
// record's free-spin date depends on the present time. The reader tests separate a usable record
// with some bad members, each reported, from text that is no record at all.
std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(SKYCLASH_TEST_FIXTURES) + "/progress/" + name);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string s = ss.str();
    // Only line ends at the very end are dropped, since the record is written without one; any
    // other difference still counts.
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
        s.pop_back();
    return s;
}

// The parts must form a real date, as the result is dereferenced unchecked. `sub` counts
// ten-millionths of a second: 5000000 is half a second.
DateTime Local(int y, int mo, int d, int h, int mi, int s, int64_t sub = 0) {
    return *DateTime::FromParts(y, mo, d, h, mi, s, sub, DateTime::Kind::Local);
}

// The zone guard is a member, so it is in place before SetUp starts the clock and stays until
// after TearDown.
class GameSaveDataTest : public ::testing::Test {
protected:
    ZoneGuard zone{kCentralEurope};
    // A clock that stands still at a known instant (no engine: game time does not advance).
    void SetUp() override { ASSERT_TRUE(sky::Clock::Init("2026-12-22T20:45:30+01:00", true)); }
    void TearDown() override { sky::Clock::Init("", false); }
};

} // namespace

TEST_F(GameSaveDataTest, WritesTheGoldenRecordExactly) {
    GameSaveData r;
    r.unlockCharacter = {"VESK", "KAIRO", "TOLMIR"};
    r.vesk = 1250;
    r.diamond = 35;
    r.dayLogin = 22;
    r.playedDay = 4;
    r.ratingCounter = 2;
    r.rewardVideoView = 3;
    r.doubleDailyTaskReward = true;
    r.tolmirAdsWatched = 1;
    r.orventAdsWatched = 2;
    r.totalAdsWatched = 7;
    r.boostPower = 3;
    r.boostKi = 1;
    // 5 goes in before 1 on purpose: a container sorted by key would write 1 first and miss the
    // golden text.
    r.dailyTask[5] = {1, true}; // entries stay in the order they were made
    r.dailyTask[1] = {2, false};
    r.gameDifficulty = 2;
    r.lastHeroChoose = 1;
    r.lastLogin = Local(2026, 12, 22, 20, 45, 30, 1234567);
    r.lastFreeCasino = Local(2026, 12, 22, 9, 0, 0, 5000000);
    EXPECT_EQ(r.ToText(), Fixture("save_game_data.json"));

    GameSaveData back;
    auto res = back.ReadText(Fixture("save_game_data.json"));
    EXPECT_TRUE(res.usable);
    // Reading, comparing and writing again shows that no member is lost on the way, also one that
    // both sides might forget in the text comparison alone.
    EXPECT_TRUE(res.errors.empty());
    EXPECT_EQ(back, r);
    EXPECT_EQ(back.ToText(), Fixture("save_game_data.json"));
}

TEST_F(GameSaveDataTest, ANewRecordHasTheDefaultsAndAFreeCasinoSpinAYearOld) {
    EXPECT_EQ(GameSaveData().ToText(), Fixture("new_record.json"));
}

TEST_F(GameSaveDataTest, ReaderIgnoresUnknownMembersAndKeepsDefaultsOfAbsentOnes) {
    GameSaveData r;
    auto res = r.ReadText(R"({"vesk":40,"futureFeature":{"x":[1,2]},"dailyTask":{"3":{"number":2}},
                              "lastLogin":"2026-12-21T23:00:00Z"})");
    EXPECT_TRUE(res.usable);
    EXPECT_TRUE(res.errors.empty());
    EXPECT_EQ(r.vesk, 40);
    EXPECT_EQ(r.diamond, 0);
    // Two records built at different moments agree on this date only because the clock stands
    // still.
    EXPECT_EQ(r.lastFreeCasino, GameSaveData().lastFreeCasino);
    ASSERT_EQ(r.dailyTask.size(), 1u);
    // The entry gave a number but no flag, and the flag falls back to false.
    EXPECT_EQ(r.dailyTask.at(3), (DailyTaskData{2, false}));
    // A UTC text from another writer becomes local time at the same instant.
    EXPECT_EQ(r.lastLogin.ToRoundTrip(), "2026-12-22T00:00:00.0000000+01:00");
}

TEST_F(GameSaveDataTest, ReaderReportsMembersOfTheWrongTypeAndKeepsTheRest) {
    GameSaveData r;
    auto res = r.ReadText(R"({"vesk":"lots","diamond":12,"boostHp":5.0,"doubleDailyTaskReward":1,
                              "unlockCharacter":["A",3],"dailyTask":{"x":{"number":1},"2":{"number":1}},
                              "totalAdsWatched":99999999999,"lastLogin":"soon"})");
    EXPECT_TRUE(res.usable);
    // The six: text for vesk, a number for the doubling flag, a number among the fighters, the
    // mission key "x", a count too large for 32 bits, and a date that is none. 5.0 for boostHp is
    // a whole number and passes.
    EXPECT_EQ(res.errors.size(), 6u);
    EXPECT_EQ(r.vesk, 0);
    EXPECT_EQ(r.diamond, 12);
    EXPECT_EQ(r.boostHp, 5);
    // One bad name drops the whole list, "A" included, whereas the missions below lose only the
    // bad entry and keep mission 2.
    EXPECT_TRUE(r.unlockCharacter.empty());
    EXPECT_EQ(r.dailyTask.size(), 1u);
    EXPECT_EQ(r.totalAdsWatched, 0);
    EXPECT_EQ(r.lastLogin, DateTime::MinValue());

    // An array, a string, a text cut off midway and null: none has an object to read members from.
    for (const char* notARecord : {"[1,2,3]", "\"text\"", "{\"vesk\":", "null"}) {
        GameSaveData n;
        EXPECT_FALSE(n.ReadText(notARecord).usable) << notARecord;
    }
}

// What a fight owes or was paid for is written only while it is there (so most records never carry
// it), reads back, and a bad value of it is reported and left at none rather than paid.
TEST_F(GameSaveDataTest, AFightsOwedRewardAndPrepaymentAreWrittenOnlyWhileSetAndReadBack) {
    GameSaveData r;
    // Kept from before the two members are set, so the end can show that clearing them takes them
    // out of the text again.
    const std::string plain = r.ToText();
    r.unclaimedReward = 130;
    r.fightPrepaid = {.diamond = 5, .boostKi = 1};
    const std::string text = r.ToText();
    // Once one part of the prepayment is set, the whole group is written, zeros included.
    EXPECT_NE(
        text.find(
            R"("unclaimedReward":130,"fightPrepaid":{"diamond":5,"boostPower":0,"boostHp":0,"boostKi":1})"),
        std::string::npos)
        << text;
    GameSaveData back;
    auto res = back.ReadText(text);
    EXPECT_TRUE(res.errors.empty());
    EXPECT_EQ(back, r);
    r.unclaimedReward = 0;
    r.fightPrepaid = {};
    EXPECT_EQ(r.ToText(), plain);

    GameSaveData bad;
    res = bad.ReadText(R"({"unclaimedReward":-4,"fightPrepaid":{"diamond":-5}})");
    EXPECT_EQ(res.errors.size(), 2u);
    EXPECT_EQ(bad.unclaimedReward, 0);
    EXPECT_TRUE(bad.fightPrepaid.Empty());
    // Read into the same record as before, yet the count is 1, not 3: errors belong to one read
    // and don't pile up.
    res = bad.ReadText(R"({"fightPrepaid":[5]})");
    EXPECT_EQ(res.errors.size(), 1u);
}
