// The prize wheel: which segment a roll lands on, the free spin and its cooldown, bought spins,
// the fighter prize and the doubled prize.
#include <gtest/gtest.h>

#include "adverts/AdsManager.h"

#include "progress/DateTimeHelper.h"
#include "screens/CasinoView.h"
#include "tests/screens/MenuScreensFixture.h"

namespace {

using T = CasinoRewardType;

// The table is walked from segment 0, each segment taking as many rolls as its weight. A roll
// equal to the weights summed so far belongs to the next segment, so the comparison has to be
// strict.
TEST(CasinoSegments, ARollLandsOnTheFirstSegmentWhoseWeightIsNotUsedUp) {
    struct Case {
        bool withFighter;
        int r, segment;
    };
    // The rolls sit on both sides of the boundaries. With a fighter, 99 stays on segment 0 and 100
    // moves to 1, so the first weight is 100; 4899 and 4900 make the second 4800. Without one,
    // 19999/20000 and 69999/70000 give 20000 and 50000. A changed weight moves these numbers.
    const Case cases[] = {
        {true, 0, 0},      {true, 99, 0},     {true, 100, 1},    {true, 4899, 1},
        {true, 4900, 2},   {true, 99999, 7},  {false, 0, 0},     {false, 19999, 0},
        {false, 20000, 1}, {false, 69999, 1}, {false, 70000, 2}, {false, 99999, 7},
    };
    for (const Case& c : cases) {
        const auto& table =
            c.withFighter ? CasinoView::WithFighterTable() : CasinoView::WithoutFighterTable();
        EXPECT_EQ(CasinoView::PickSegment(table, c.r), c.segment)
            << "r=" << c.r << " fighter=" << c.withFighter;
    }
    EXPECT_EQ(CasinoView::WithFighterTable()[1].amount, 30);
    EXPECT_EQ(CasinoView::WithoutFighterTable()[1].amount, 10);
    // Raising one chance means lowering another by as much, in both tables, or the sum no longer
    // matches TotalChance.
    for (const auto* table : {&CasinoView::WithFighterTable(), &CasinoView::WithoutFighterTable()}) {
        int sum = 0;
        for (auto& s : *table)
            sum += s.chance;
        EXPECT_EQ(sum, CasinoView::TotalChance);
    }
}

// Gives each test four fighters with only the first owned. The reward table is static and outlives
// a view, so it is emptied before and after each test; otherwise one test's table could carry over
// into the next.
class CasinoTest : public screenstest::MenuScreensTest {
protected:
    void SetUp() override {
        MenuScreensTest::SetUp();
        CasinoView::sConfigReward.clear();
        // The order matters: heroReward is an index into this list. With KAIREN owned and ZEPHRA
        // priced in diamonds, only GRUNDAL (1) and NYXEN (3) can be the wheel's prize.
        SetFighters({Fighter("KAIREN", 0, CurrencyType::VESKE), Fighter("GRUNDAL", 1500, CurrencyType::VESKE),
                     Fighter("ZEPHRA", 60, CurrencyType::DIAMOND),
                     Fighter("NYXEN", 6000, CurrencyType::VESKE)});
        PlayerProgress::I()->saveData.unlockCharacter = {"KAIREN"};
    }
    void TearDown() override {
        CasinoView::sConfigReward.clear();
        MenuScreensTest::TearDown();
    }
    // Runs frames until the spin has paid (the wheel turns 5.5 s, then 0.5 s).
    void FinishSpin(CasinoView* v) {
        // An open dialog ends the wait as well as a finished spin, and the cap of 400 frames keeps
        // a wheel that never pays from hanging the test.
        for (int i = 0; i < 400 && v->isSpinning && !DialogManager::CurrentDialog(); ++i)
            Steps(1);
    }
    // A missing text counts as not shown. Only the node's own flag is read, not its parents'.
    static bool Shown(sky::Text* t) { return t && t->node()->activeSelf(); }
};

// Prizes are paid by calling GetCasinoReward directly, so no random roll decides which fighter is
// won.
TEST_F(CasinoTest, TheWheelOffersTheLastUnownedFighterNotSoldForDiamondsAndRebuildsWhenItIsWon) {
    auto* v = Show<CasinoView>(ViewIndex::CasinoView);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->heroReward, 3); // NYXEN, from the end of the table
    EXPECT_EQ(CasinoView::sConfigReward[0].type, T::FIGHTER);
    EXPECT_EQ(v->RewardTexts[0]->text, "");
    EXPECT_EQ(v->RewardTexts[7]->text, "100");

    v->GetCasinoReward(T::FIGHTER, 1);
    EXPECT_TRUE(PlayerProgress::I()->IsUnlockCharacter("NYXEN"));
    EXPECT_EQ(TopText(), "Congratulations! You unlocked NYXEN.");
    EXPECT_EQ(v->heroReward, 1); // GRUNDAL next; ZEPHRA is sold for diamonds
    CloseAllDialogs();

    // This wins GRUNDAL. ZEPHRA is then the only fighter not owned, and being sold for diamonds it
    // leaves no candidate, hence the -1.
    v->GetCasinoReward(T::FIGHTER, 1);
    EXPECT_EQ(v->heroReward, -1);
    EXPECT_EQ(CasinoView::sConfigReward[0].type, T::DIAMOND); // the table without a fighter
    EXPECT_EQ(v->RewardTexts[2]->text, "100");
}

TEST_F(CasinoTest, AFreeSpinStartsTheCooldownAfterWhichSpinsCostThirtyVesk) {
    PlayerProgress* dm = PlayerProgress::I();
    // The cooldown is 15 minutes, or 900 seconds, so a spin 901 seconds ago has just made the next
    // one free.
    dm->saveData.lastFreeCasino = DateTimeHelper::GetTimeNow().AddSeconds(-901);
    // Enough for a paid spin, so a wrongly charged one would show as 10 instead of 40.
    dm->saveData.vesk = 40;
    auto* v = Show<CasinoView>(ViewIndex::CasinoView);
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(Shown(v->FreeText));
    EXPECT_FALSE(Shown(v->FreeCooldownText));

    ASSERT_TRUE(Tap(v->node(), "Buttons/BtnFree"));
    EXPECT_TRUE(v->isSpinning);
    EXPECT_FALSE(v->FreeButton->interactable);
    EXPECT_EQ(dm->vesk(), 40); // the free spin is free
    Steps(1);
    EXPECT_TRUE(Shown(v->FreeCooldownText));
    EXPECT_EQ(v->FreeCooldownText->text, "Free on 00:15:00");
    // A spin is not a video: the "watch videos" mission counts only videos watched.
    EXPECT_EQ(dm->GetDailyMission(int(DailyTaskType::VIDEO_ADS)).number_, 0);

    // The prize may be in either currency, so the two balances are compared as one sum.
    int before = dm->vesk() + dm->diamond();
    FinishSpin(v);
    ASSERT_NE(DialogManager::CurrentDialog(), nullptr);
    std::string prize = TopText();
    EXPECT_EQ(prize.rfind("Congratulations! You won ", 0), 0u) << prize;
    EXPECT_GT(dm->vesk() + dm->diamond(), before);
    EXPECT_FALSE(v->isSpinning);
    EXPECT_TRUE(v->FreeButton->interactable);
    // The wheel stopped on the paid segment (within its half-width of the pointer).
    float z = std::fmod(v->RotateObject->localEulerAngles().z, 360.0f);
    // Eight segments of 45 degrees make up the circle.
    float want = std::fmod(45.0f * v->lastSegment, 360.0f);
    // Brings the difference into -180 to 180, so that angles on either side of zero count as
    // close: z = 359 and want = 0 give 1259, then 179, then -1. The added 720 keeps the operand of
    // fmod positive, as fmod keeps its sign.
    float off = std::fmod(z - want + 720.0f + 180.0f, 360.0f) - 180.0f;
    EXPECT_LE(std::abs(off), 10.5f);
    CloseAllDialogs();

    // During the cooldown the same button spins for 30 Vesk, and without them says so.
    dm->saveData.vesk = 30;
    ASSERT_TRUE(Tap(v->node(), "Buttons/BtnFree"));
    EXPECT_TRUE(v->isSpinning);
    EXPECT_EQ(dm->vesk(), 0);
    FinishSpin(v);
    CloseAllDialogs();
    // One short of the price: the spin is refused and nothing is deducted.
    dm->saveData.vesk = 29;
    ASSERT_TRUE(Tap(v->node(), "Buttons/BtnFree"));
    EXPECT_FALSE(v->isSpinning);
    EXPECT_EQ(dm->vesk(), 29);
    EXPECT_EQ(TopText(), "You don't have enough to spin the wheel.");
}

TEST_F(CasinoTest, BoughtSpinsNeedTenDiamondsAndVideoSpinsAVideo) {
    PlayerProgress* dm = PlayerProgress::I();
    dm->saveData.diamond = 9;
    auto* v = Show<CasinoView>(ViewIndex::CasinoView);
    ASSERT_TRUE(Tap(v->node(), "Buttons/BtnBuy"));
    EXPECT_EQ(TopText(), "You don't have enough to spin the wheel.");
    EXPECT_FALSE(v->isSpinning);
    CloseAllDialogs();
    dm->saveData.diamond = 10;
    ASSERT_TRUE(Tap(v->node(), "Buttons/BtnBuy"));
    EXPECT_TRUE(v->isSpinning);
    EXPECT_EQ(dm->diamond(), 0);
    FinishSpin(v);
    CloseAllDialogs();

    Videos("unavailable");
    ASSERT_TRUE(Tap(v->node(), "Buttons/BtnAds"));
    EXPECT_EQ(TopText(), "Ads not available! Please come back later!");
    CloseAllDialogs();
    Videos("skip");
    ASSERT_TRUE(Tap(v->node(), "Buttons/BtnAds"));
    EXPECT_EQ(TopText(), "Watch a video for a free spin of the wheel?");
    ASSERT_TRUE(TapDialog("Content/BtnOption"));
    FinishAdvert();
    EXPECT_FALSE(v->isSpinning); // not watched: the wheel is usable again
    // The missions count the video watched to its end, not the spins bought or the video closed.
    EXPECT_EQ(dm->GetDailyMission(int(DailyTaskType::VIDEO_ADS)).number_, 0);
    engine->CreateNode("Ads")->AddComponent<AdsManager>(); // the game's presenter of adverts
    Steps(2);
    Videos("complete");
    ASSERT_TRUE(Tap(v->node(), "Buttons/BtnAds"));
    ASSERT_TRUE(TapDialog("Content/BtnOption"));
    FinishAdvert();
    EXPECT_TRUE(v->isSpinning);
    EXPECT_EQ(dm->GetDailyMission(int(DailyTaskType::VIDEO_ADS)).number_, 1);
    FinishSpin(v);
    ASSERT_TRUE(TapDialog("Content/BtnClose")); // the prize as it is, no second video
    CloseAllDialogs();
    // With 20 reward videos already viewed the button refuses, even though the advert itself would
    // complete.
    dm->saveData.rewardVideoView = 20;
    Videos("complete");
    ASSERT_TRUE(Tap(v->node(), "Buttons/BtnAds"));
    EXPECT_EQ(TopText(), "Ads not available! Please come back later!");
}

// The spin's state is set by hand, so the payout is tested without turning the wheel. The balance
// starts at 0: 100 doubled gives exactly 200.
TEST_F(CasinoTest, AWatchedVideoDoublesThePrizeAndASkippedOnePaysNothing) {
    PlayerProgress* dm = PlayerProgress::I();
    auto* v = Show<CasinoView>(ViewIndex::CasinoView);
    v->isSpinning = true;
    v->rewardType = T::VESKE;
    v->rewardAmount = 100;
    v->GetCasinoReward(true);
    EXPECT_EQ(dm->vesk(), 200);
    EXPECT_EQ(TopText(), "Congratulations! You won 200 Vesk.");
    CloseAllDialogs();
    v->isSpinning = true;
    // False stands for a video not watched to its end. Not even the single prize is paid, but the
    // spin must still end, or the wheel would stay locked.
    v->GetCasinoReward(false);
    EXPECT_EQ(dm->vesk(), 200);
    EXPECT_FALSE(v->isSpinning);
    EXPECT_EQ(DialogManager::CurrentDialog(), nullptr);
}

TEST_F(CasinoTest, LeavingWhileTheWheelTurnsPaysThePrizeAndLeavesTheWheelUsable) {
    PlayerProgress* dm = PlayerProgress::I();
    dm->saveData.diamond = 10;
    auto* v = Show<CasinoView>(ViewIndex::CasinoView);
    ASSERT_TRUE(Tap(v->node(), "Buttons/BtnBuy"));
    // Ten frames leave the wheel in mid-turn, so the prize seen below can only come from leaving
    // the view.
    Steps(10);
    InFrame([] { ViewManager::SwitchView(ViewIndex::EmptyView); }, 8);
    // The view is read after the switch, so leaving it must not destroy it.
    EXPECT_FALSE(v->isSpinning);
    EXPECT_EQ(TopText().rfind("Congratulations! You won ", 0), 0u) << TopText();
}

} // namespace
