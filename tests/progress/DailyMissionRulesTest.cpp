// The daily missions and the login bonus as the mission panel and the menu apply them.
#include <gtest/gtest.h>

#include "progress/DailyMissionRules.h"
#include "tests/progress/ProgressEnv.h"

namespace {

using Row = DailyMissionRules::Row;
using R = DailyMissionRules;

// Plays the mission and login-bonus rules against a PlayerProgress under a set clock: fights are
// counted, rows claimed, adverts completed, and balances and offers checked after each stage. The
// rows hold mission, target, reward and currency, and the tests pick them by position, so their
// order matters. The last row advances by claims of the others, not by fights.
const std::vector<Row> kRows = {
    {int(DailyTaskType::VERSUS), 3, 50, CurrencyType::VESKE},
    {int(DailyTaskType::ARCADE), 2, 5, CurrencyType::DIAMOND},
    {int(DailyTaskType::COMPLETE_ALL), 2, 20, CurrencyType::VESKE},
};

class DailyMissionTest : public ::testing::Test {
protected:
    // The day of the month, 5, is what the login test later finds stored.
    ProgressEnv env{"2026-12-05T10:00:00"};
    PlayerProgress* dm = nullptr;
    void SetUp() override {
        dm = PlayerProgress::I();
        dm->Init(nullptr);
        dm->CheckResetNewDay();
    }
};

} // namespace

TEST_F(DailyMissionTest, AFinishedRowPaysOnceAndShowsItsTargetAtMost) {
    for (int i = 0; i < 5; ++i)
        R::CountFight(*dm, 1); // versus
    // Five fights against a target of 3: the count shown stops at the target.
    EXPECT_EQ(R::ShownProgress(*dm, kRows[0]), 3);
    EXPECT_TRUE(R::IsClaimable(*dm, kRows[0]));
    EXPECT_FALSE(R::IsClaimable(*dm, kRows[1]));
    EXPECT_TRUE(R::AnyClaimable(*dm, kRows));

    EXPECT_EQ(R::Claim(*dm, kRows[0]), 50);
    EXPECT_EQ(R::Claim(*dm, kRows[0]), 0);
    EXPECT_EQ(R::Claim(*dm, kRows[1]), 0); // below its target
    EXPECT_EQ(dm->vesk(), 50);
    EXPECT_EQ(R::ShownProgress(*dm, kRows[0]), 3);
    // Three claims were tried but one paid, and only that one moves this mission on.
    EXPECT_EQ(dm->GetDailyMission(int(DailyTaskType::COMPLETE_ALL)).number_, 1);
}

TEST_F(DailyMissionTest, PracticeCountsForNothingAndEachModeForItsOwnMission) {
    R::CountFight(*dm, 3);
    // Practice doesn't even create an entry, so the map stays empty rather than holding a zero.
    EXPECT_TRUE(dm->saveData.dailyTask.empty());
    R::CountFight(*dm, 0);
    R::CountFight(*dm, 2);
    EXPECT_EQ(dm->GetDailyMission(int(DailyTaskType::ARCADE)).number_, 1);
    EXPECT_EQ(dm->GetDailyMission(int(DailyTaskType::SURVIVAL)).number_, 1);
    // Asking for a mission that was never counted gives 0.
    EXPECT_EQ(dm->GetDailyMission(int(DailyTaskType::VERSUS)).number_, 0);
}

TEST_F(DailyMissionTest, DoubleAndRefreshFollowTheirAdvertsAndTheDailyCap) {
    EXPECT_TRUE(R::CanOfferDouble(*dm));
    R::OnDoubleAdvertCompleted(*dm);
    EXPECT_FALSE(R::CanOfferDouble(*dm));
    EXPECT_EQ(dm->saveData.rewardVideoView, 1);
    for (int i = 0; i < 3; ++i)
        R::CountFight(*dm, 1);
    // The doubling raises the shown reward as well as the paid one, 50 to 100, so the panel and
    // the claim agree.
    EXPECT_EQ(R::ShownReward(*dm, kRows[0]), 100);
    EXPECT_EQ(R::Claim(*dm, kRows[0]), 100);

    EXPECT_FALSE(R::CanOfferRefresh(*dm, kRows)); // not every row claimed
    // Reaches the arcade target of 2 directly instead of through two fights.
    dm->UpdateDailyMission(DailyTaskType::ARCADE, 2);
    R::Claim(*dm, kRows[1]);
    R::Claim(*dm, kRows[2]); // two claims made COMPLETE_ALL reach 2
    EXPECT_TRUE(R::AllClaimed(*dm, kRows));
    EXPECT_TRUE(R::CanOfferRefresh(*dm, kRows));
    // The arcade reward of 5, doubled like the others.
    EXPECT_EQ(dm->diamond(), 10);

    R::OnRefreshAdvertCompleted(*dm);
    EXPECT_TRUE(dm->saveData.dailyTask.empty());
    // The double advert had already made this 1. The reset wipes that, then the refresh advert
    // counts itself; in the other order it would read 0.
    EXPECT_EQ(dm->saveData.rewardVideoView, 1); // counted after the reset
    EXPECT_TRUE(R::CanOfferDouble(*dm));
    EXPECT_FALSE(R::CanOfferRefresh(*dm, kRows));

    // Set by hand to stand on both sides of the limit: 19 views still allow an advert, 20 do not.
    dm->saveData.rewardVideoView = 19;
    EXPECT_TRUE(R::UnderAdvertCap(*dm));
    dm->saveData.rewardVideoView = 20;
    EXPECT_FALSE(R::UnderAdvertCap(*dm));
}

TEST_F(DailyMissionTest, TheLoginBonusComparesOnlyTheDayOfTheMonth) {
    EXPECT_TRUE(R::IsLoginRewardDue(*dm));
    R::ClaimLoginReward(*dm);
    EXPECT_EQ(dm->saveData.dayLogin, 5);
    EXPECT_EQ(dm->vesk(), 15);
    EXPECT_FALSE(R::IsLoginRewardDue(*dm));
    // 10:00 -> 23:59:59.999 the same day.
    EXPECT_NEAR(R::SecondsUntilLoginReset(), 14 * 3600 - 0.001, 1e-6);

    // The stored 5 equals the new day's 5, so no bonus is due though a month has passed. The
    // progress pointer is fetched and initialised again after each relaunch.
    env.Relaunch("2027-01-05T09:00:00"); // a month later, same day number
    dm = PlayerProgress::I();
    dm->Init(nullptr);
    EXPECT_FALSE(R::IsLoginRewardDue(*dm));
    env.Relaunch("2027-01-06T00:00:01");
    dm = PlayerProgress::I();
    dm->Init(nullptr);
    EXPECT_TRUE(R::IsLoginRewardDue(*dm));
}
