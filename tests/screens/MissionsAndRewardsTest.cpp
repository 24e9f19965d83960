// The daily-missions panel (claim, double, refresh) and the reward dialogs: boosters, the login
// bonus, the lifetime video progress and the seasonal gift.
#include <gtest/gtest.h>

#include "battle/MatchSetup.h"
#include "progress/DailyMissionRules.h"
#include "progress/NoelGift.h"
#include "screens/AchievementDialog.h"
#include "screens/BoosterDialog.h"
#include "screens/DailyTaskPanel.h"
#include "screens/NoelGiftDialog.h"
#include "tests/screens/MenuScreensFixture.h"

namespace {

// Presses the buttons of the missions panel and the reward dialogs, then compares what they show
// with the balances and counters in the save data. The panel is built from its layout under a
// canvas node, while the dialogs come up through DialogManager. Mission counts go straight to
// PlayerProgress, so the tests have the panel read them again before checking its rows. The
// outcome of a video is scripted before the tap that starts it, and the advert runs out before
// results are read.
class PanelTest : public screenstest::MenuScreensTest {
protected:
    void SetUp() override {
        // The base setup comes first because it creates the engine and the mission table this
        // panel shows. A fatal assertion below keeps the test body from running with a null panel.
        MenuScreensTest::SetUp();
        auto made = sky::Assets::Instantiate("UI/DailyTaskPanel", engine->CreateNode("Canvas"));
        ASSERT_TRUE(made.ok()) << made.error();
        ASSERT_EQ(BindLayoutHandlers(made.value(), "DailyTaskPanel.json"), std::vector<std::string>{});
        panel = made.value()->GetComponent<DailyTaskPanel>();
        ASSERT_NE(panel, nullptr);
    }
    // Takes a position, not a mission id: Row(2) shows mission 4. The index is not range-checked.
    DailyTaskItem* Row(int i) { return panel->dailyTaskList[static_cast<size_t>(i)]; }
    void Count(int id, int n) { PlayerProgress::I()->UpdateDailyMission(id, n); }
    DailyTaskPanel* panel = nullptr;
};

TEST_F(PanelTest, RowsShowProgressCappedAtTheTargetAndClaimPaysOnceDoubledWhileTheFlagIsSet) {
    PlayerProgress* dm = PlayerProgress::I();
    Count(1, 5); // over the target
    Count(2, 1);
    // Set before the rows are filled, since their reward labels include the doubling: 20 becomes
    // "x40".
    dm->saveData.doubleDailyTaskReward = true;
    EXPECT_TRUE(panel->CheckDailyTask());
    EXPECT_EQ(panel->GetComponent<sky::RectTransform>()->anchoredPosition.x,
              230); // hidden, clear of the edge
    EXPECT_EQ(Row(0)->LBL_TASK_DESCRIPTION->text, "Fight 3 VERSUS matches");
    EXPECT_EQ(Row(0)->LBL_TASK_PROGRESS->text, "PROGRESS: 3/3");
    EXPECT_EQ(Row(0)->LBL_REWARD->text, "x40");
    EXPECT_TRUE(Row(0)->BTN_CLAIM->interactable);
    EXPECT_EQ(Row(1)->LBL_TASK_PROGRESS->text, "PROGRESS: 1/3");
    EXPECT_FALSE(Row(1)->BTN_CLAIM->interactable);
    // Mission 4 pays diamonds, so the row swaps its currency icon.
    EXPECT_TRUE(Row(2)->OBJ_DIAMOND->activeSelf());
    EXPECT_FALSE(Row(2)->OBJ_VESKE->activeSelf());

    // Calling the handler directly gets past the disabled button, so this tests the panel's own
    // check at 1 of 3.
    panel->OnClaim(1); // incomplete: nothing
    EXPECT_EQ(dm->vesk(), 0);
    ASSERT_TRUE(Row(0)->BTN_CLAIM->Click());
    EXPECT_EQ(dm->vesk(), 40);
    EXPECT_EQ(Row(0)->LBL_CLAIM->text, "CLAIMED");
    EXPECT_FALSE(Row(0)->BTN_CLAIM->interactable);
    EXPECT_TRUE(Row(0)->BTN_CLAIM->GetComponent<sky::Image>()->grayscale);
    panel->OnClaim(0); // claimed already: nothing more
    EXPECT_EQ(dm->vesk(), 40);
    EXPECT_EQ(dm->GetDailyMission(int(DailyTaskType::COMPLETE_ALL)).number_, 1);
    // The double flag is already set, so there is nothing left to buy with a video.
    EXPECT_FALSE(panel->BTN_DAILY_TASK_X2->interactable);
}

TEST_F(PanelTest, DoubleAndRefreshTakeAWatchedVideoAndRefreshOnlyOnceAllAreClaimed) {
    PlayerProgress* dm = PlayerProgress::I();
    panel->CheckDailyTask();
    EXPECT_TRUE(panel->BTN_DAILY_TASK_X2->interactable);
    EXPECT_FALSE(panel->BTN_DAILY_TASK_REFRESH->interactable);

    // A skipped video must leave the reward single. The view counter reads 1 after the completed
    // one below, so the skipped one did not count either.
    Videos("skip");
    ASSERT_TRUE(Tap(panel->node(), "BtnDouble"));
    FinishAdvert();
    EXPECT_FALSE(dm->saveData.doubleDailyTaskReward);
    Videos("complete");
    ASSERT_TRUE(Tap(panel->node(), "BtnDouble"));
    FinishAdvert();
    EXPECT_TRUE(dm->saveData.doubleDailyTaskReward);
    EXPECT_EQ(dm->saveData.rewardVideoView, 1);
    // The rows follow the new flag without a reload by the test: 50 doubled is 100.
    EXPECT_EQ(Row(1)->LBL_REWARD->text, "x100");

    for (int id : {1, 2, 4})
        Count(id, 3);
    // The counts above bypass the panel, and its claim buttons stay disabled until it reads them.
    panel->LoadDailyTaskData();
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Row(i)->BTN_CLAIM->Click());
    // Doubled rewards add up per currency: 40 + 100 vesk from the first two rows and 5 * 2
    // diamonds from the third.
    EXPECT_EQ(dm->vesk(), 140);
    EXPECT_EQ(dm->diamond(), 10);
    EXPECT_TRUE(panel->BTN_DAILY_TASK_REFRESH->interactable);
    ASSERT_TRUE(Tap(panel->node(), "BtnRefresh"));
    FinishAdvert();
    // A refresh starts a new round: progress returns to 0 and the double flag drops, so doubling
    // is on offer again while refreshing waits for the next full set of claims.
    EXPECT_TRUE(dm->saveData.refreshDailyTaskReward);
    EXPECT_FALSE(dm->saveData.doubleDailyTaskReward);
    EXPECT_EQ(dm->saveData.rewardVideoView, 1); // reset, then this video counted
    EXPECT_EQ(Row(0)->LBL_TASK_PROGRESS->text, "PROGRESS: 0/3");
    EXPECT_TRUE(panel->BTN_DAILY_TASK_X2->interactable);
    EXPECT_FALSE(panel->BTN_DAILY_TASK_REFRESH->interactable);

    dm->saveData.rewardVideoView = 20; // the day's cap
    ASSERT_TRUE(Tap(panel->node(), "BtnDouble"));
    // At the cap the button still takes the tap, but it leads to a message instead of a video.
    EXPECT_EQ(TopText(), "Ads not available! Please come back later!");
    EXPECT_FALSE(sky::Ads::IsShowing());
}

// Needs no panel, only a fighter table with two entries priced at 0.
class RewardDialogTest : public screenstest::MenuScreensTest {
protected:
    void SetUp() override {
        MenuScreensTest::SetUp();
        SetFighters({Fighter("KAIREN", 0, CurrencyType::VESKE), Fighter("GRUNDAL", 0, CurrencyType::VESKE)});
    }
};

TEST_F(RewardDialogTest, BoosterStockIsRefilledByAVideoAndSpentByNextExceptInTraining) {
    PlayerProgress* dm = PlayerProgress::I();
    MatchSetup* gm = MatchSetup::I();
    gm->gameMode = GameMode::ARCADE;
    // Gives the second booster stock and leaves the first without, so one dialog shows both the
    // video offer and the plain use button.
    dm->saveData.boostHp = 1;
    DialogManager::Show(DialogIndex::BoosterDialog);
    auto* d = dynamic_cast<BoosterDialog*>(DialogManager::CurrentDialog());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->BoosterUseText[0]->text, "WATCH A VIDEO\nfor 3 free uses");
    EXPECT_EQ(d->BoosterRemainText[1]->text, "In stock: 1");
    EXPECT_EQ(d->BoosterUseText[1]->text, "USE");

    Videos("complete");
    ASSERT_TRUE(Tap(d->node(), "Content/Booster0/BtnUse"));
    EXPECT_EQ(TopText(), "Watch a video for 3 matches with 30% more damage?");
    // The question now lies on top of the booster dialog, so this tap goes to the top dialog while
    // d still points at the one beneath.
    ASSERT_TRUE(TapDialog("Content/BtnOption"));
    FinishAdvert();
    EXPECT_EQ(dm->saveData.boostPower, 3);
    EXPECT_EQ(d->BoosterUseText[0]->text, "USE");
    EXPECT_EQ(dm->saveData.rewardVideoView, 1);

    // The same button now selects the booster instead of offering a video, because the stock went
    // from 0 to 3.
    ASSERT_TRUE(Tap(d->node(), "Content/Booster0/BtnUse"));
    ASSERT_TRUE(Tap(d->node(), "Content/Booster1/BtnUse"));
    EXPECT_EQ(d->BoosterUseText[0]->text, "USED");
    ASSERT_TRUE(Tap(d->node(), "Content/BtnNext"));
    // Next takes one use of each selected booster, 3 to 2 and 1 to 0, and sets the match flags.
    // The third was not selected, so its flag stays false.
    EXPECT_EQ(dm->saveData.boostPower, 2);
    EXPECT_EQ(dm->saveData.boostHp, 0);
    EXPECT_TRUE(gm->BoostPower);
    EXPECT_TRUE(gm->BoostHp);
    EXPECT_FALSE(gm->BoostKi);
    EXPECT_EQ(DialogManager::CurrentDialog(), nullptr);

    gm->gameMode = GameMode::TRAINING;
    DialogManager::Show(DialogIndex::BoosterDialog);
    // The dialog was closed and shown again, so the pointer is fetched anew.
    d = dynamic_cast<BoosterDialog*>(DialogManager::CurrentDialog());
    ASSERT_TRUE(Tap(d->node(), "Content/Booster0/BtnUse"));
    ASSERT_TRUE(Tap(d->node(), "Content/BtnNext"));
    EXPECT_EQ(dm->saveData.boostPower, 2);
    // The arcade round left this flag true, so false here shows that training clears it as well as
    // sparing the stock.
    EXPECT_FALSE(gm->BoostPower);
}

TEST_F(RewardDialogTest, LoginBonusAchievementAndSeasonGift) {
    PlayerProgress* dm = PlayerProgress::I();
    // The claim pays, in the same write as the day it marks; the dialog only shows it.
    DailyMissionRules::ClaimLoginReward(*dm);
    DialogManager::Show(DialogIndex::DailyLoginDialog);
    EXPECT_EQ(dm->vesk(), 15);
    ASSERT_TRUE(TapDialog("Content/BtnOK"));
    EXPECT_EQ(DialogManager::CurrentDialog(), nullptr);

    // More than the 30 the dialog counts to: both the text and the bar must stop at full, not
    // reach 45/30 or 1.5.
    dm->saveData.totalAdsWatched = 45;
    DialogManager::Show(DialogIndex::AchievementDialog);
    auto* a = dynamic_cast<AchievementDialog*>(DialogManager::CurrentDialog());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->CurrentAdsWatched->text, "30/30");
    EXPECT_FLOAT_EQ(a->ProgressBar->fillAmount, 1.0f);
    CloseAllDialogs();

    NoelGift::I().SetData("");
    DialogManager::Show(DialogIndex::NoelGiftDialog);
    auto* g = dynamic_cast<NoelGiftDialog*>(DialogManager::CurrentDialog());
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->OKButton->node()->activeSelf());
    EXPECT_FALSE(g->ClaimButton->node()->activeSelf());
    std::string shown = g->CooldownText->text;
    // The countdown is live, so a second may pass between opening the dialog and reading the
    // label; both values are right.
    EXPECT_TRUE(shown == "Cooldown: 23:59:59" || shown == "Cooldown: 23:59:58") << shown;
    CloseAllDialogs();

    // A claim this far back has outlived its cooldown, so the claim button appears.
    NoelGift::I().saveData.ClaimedDay = "2001-01-01T00:00:00.0000000Z";
    DialogManager::Show(DialogIndex::NoelGiftDialog);
    g = dynamic_cast<NoelGiftDialog*>(DialogManager::CurrentDialog());
    EXPECT_TRUE(g->ClaimButton->node()->activeSelf());
    ASSERT_TRUE(TapDialog("Content/BtnClaim"));
    // The gift unlocks a fighter by name, even though the two-entry table set up here does not
    // list it.
    EXPECT_TRUE(dm->IsUnlockCharacter("Boss15"));
    EXPECT_EQ(DialogManager::CurrentDialog(), nullptr);
}

} // namespace
