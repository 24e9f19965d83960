// The result screen (outcome, reward, revive) and the rewarded-video rules every offer follows.
#include <gtest/gtest.h>

#include "adverts/AdsManager.h"
#include "battle/InGameManager.h"
#include "battle/MatchSetup.h"
#include "screens/DialogManager.h"
#include "screens/MenuView.h"
#include "screens/RatingDialog.h"
#include "screens/RewardView.h"
#include "screens/ViewManager.h"
#include "tests/screens/ScreensFixture.h"

namespace {

// Drives the result screen and the rewarded-video offers in a headless engine and checks what they
// show, pay and count. SetUp loads the tables, changes two rewards, creates the view and dialog
// managers and starts from an empty view. A test then fills in the match state, opens the screen
// with ShowResult, taps buttons by their layout path and reads balances and counters from the
// progress record. Where a video is involved, VideosReady scripts how it ends before the tap that
// starts it, and FinishAdvert steps frames until it has closed.
class ResultTest : public screenstest::ScreensTest {
protected:
    void SetUp() override {
        Start(true);
        LoadSmallTables();
        // ARCADE on EASY pays a base 50; SURVIVAL on EASY a base 100.
        auto& modes = ConfigTables::configGameMode->records;
        // The table is laid out as mode + 4 * difficulty, so 0 and 2 are both in the first
        // difficulty. These writes must come after LoadSmallTables, which puts a whole new table
        // in place with rewards of 10 and 30 here.
        modes[0].reward = 50;
        modes[2].reward = 100;
        vm = engine->CreateNode("Views")->AddComponent<ViewManager>();
        engine->CreateNode("Dialogs")->AddComponent<DialogManager>();
        // Set before the first frames run, so that the manager starts on the empty view and each
        // test opens the result screen itself.
        vm->currentViewIndex = ViewIndex::EmptyView;
        Steps(3);
        PlayerProgress::I()->saveData.ratingCounter = 12; // no rating prompt unless a test asks
    }
    // Set the match state before calling this: the screen takes its title, amounts and buttons
    // from it while opening. The switch happens inside a frame, as a button press would cause it,
    // and eight more frames let it settle. The result is null if some other view is current
    // afterwards.
    RewardView* ShowResult() {
        InFrame([] { ViewManager::SwitchView(ViewIndex::RewardView); }, 8);
        return dynamic_cast<RewardView*>(vm->currentView);
    }
    // The behaviour is "skip" or "complete" and holds for the videos shown after this call.
    // Consent is sent along because without it no video reports ready.
    void VideosReady(const char* behaviour) {
        AdsScriptControl({{"consent", true}, {"rewarded", behaviour}});
    }
    static bool Shown(sky::Node* n) { return n && n->activeSelf(); }
    // The sponsor card plays the advert in game time; runs frames until it has closed.
    void FinishAdvert() {
        // 300 frames are 10 seconds of game time, about twice the length of a watched video, so an
        // advert that never closes fails the test instead of hanging it. A failed ASSERT here
        // leaves this helper only; the calling test carries on.
        for (int i = 0; i < 300 && sky::Ads::IsShowing(); ++i)
            Steps(1);
        ASSERT_FALSE(sky::Ads::IsShowing());
    }
    ViewManager* vm = nullptr;
};

TEST_F(ResultTest, OutcomeDecidesTitleLabelsAndButtons) {
    struct Case {
        const char* name;
        bool win, perfect;
        GameMode mode;
        int beaten, reborn, totalBonus;
        const char *title, *reward, *bonus;
        bool claim, menu, revive;
    };
    // With a base of 50 an arcade win shows x100, twice the base, and a perfect one adds x10. Two
    // opponents beaten in survival at a base of 100 show x400, and the run is claimed like a win
    // though isWin is false; with none beaten it is a plain defeat and the collected bonus of 3
    // shows as x0. Two revives used still leave the revive buttons, three remove them.
    const Case cases[] = {
        {"perfect win", true, true, GameMode::ARCADE, 0, 0, 0, "YOU WIN", "x100", "x10", true, false, false},
        {"plain win", true, false, GameMode::ARCADE, 0, 0, 0, "YOU WIN", "x100", "x0", true, false, false},
        {"survival run cut short", false, false, GameMode::SURVIVAL, 2, 0, 3, "RESULT", "x400", "x6", true,
         false, false},
        {"survival lost to the first", false, false, GameMode::SURVIVAL, 0, 0, 3, "DEFEAT", "x0", "x0", false,
         true, true},
        {"defeat", false, false, GameMode::ARCADE, 0, 2, 0, "DEFEAT", "x0", "x0", false, true, true},
        {"defeat after three revives", false, false, GameMode::ARCADE, 0, 3, 0, "DEFEAT", "x0", "x0", false,
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchSetup* gm = MatchSetup::I();
        gm->isWin = c.win;
        gm->isPerfectWin = c.perfect;
        gm->gameMode = c.mode;
        gm->gameDifficulty = GameDifficulty::EASY;
        gm->totalBonus = c.totalBonus;
        // The number of beaten opponents is carried by the length of this list; the entries are
        // the same in every row.
        gm->arcadeLastEnemy.assign(static_cast<size_t>(c.beaten), 5);
        InGameManager::I()->RebornCounter = c.reborn;
        RewardView* v = ShowResult();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->LBL_TITLE->text, c.title);
        EXPECT_EQ(v->LBL_REWARD->text, c.reward);
        EXPECT_EQ(v->LBL_BONUS->text, c.bonus);
        EXPECT_EQ(Shown(v->BTN_CLAIM), c.claim);
        EXPECT_EQ(Shown(v->BTN_MAIN_MENU), c.menu);
        EXPECT_EQ(Shown(v->BTN_REBORN), c.revive);
        EXPECT_EQ(Shown(v->BTN_REBORN_DIAMOND), c.revive);
        // Leaves the result screen so that the next row opens it afresh with its own match state.
        InFrame([] { ViewManager::SwitchView(ViewIndex::EmptyView); }, 8);
    }
}

TEST_F(ResultTest, ClaimPaysTheRewardAtOnceWhenNoVideoCanPlayAndCountsTheFight) {
    MatchSetup* gm = MatchSetup::I();
    gm->isWin = true;
    gm->isPerfectWin = true;
    gm->gameMode = GameMode::ARCADE;
    RewardView* v = ShowResult();
    ASSERT_NE(v, nullptr);
    // Checked before any tap: the fight counts towards the daily mission when the result is shown,
    // not when it is claimed.
    EXPECT_EQ(PlayerProgress::I()->GetDailyMission(int(DailyTaskType::ARCADE)).number_, 1);
    ASSERT_TRUE(Tap(v->node(), "Panel/BtnClaim"));
    ASSERT_TRUE(Tap(v->node(), "Panel/BtnClaim")); // a second tap on the way out pays nothing more
    // 100 for the win (twice the base of 50) plus 10 for the perfect bonus, paid once in spite of
    // two taps.
    EXPECT_EQ(PlayerProgress::I()->vesk(), 110);
    EXPECT_EQ(gm->defaultViewIndex, ViewIndex::SelectModeView);
}

TEST_F(ResultTest, AWatchedVideoDoublesTheClaimAndASkippedOneLeavesTheScreenAsItWas) {
    MatchSetup* gm = MatchSetup::I();
    gm->isWin = true;
    gm->isPerfectWin = true;
    gm->gameMode = GameMode::ARCADE;
    RewardView* v = ShowResult();
    ASSERT_NE(v, nullptr);

    VideosReady("skip");
    ASSERT_TRUE(Tap(v->node(), "Panel/BtnClaim"));
    BaseDialog* offer = DialogManager::CurrentDialog();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->ShownText(), "You won 110 Vesk. Watch a video to double it to 220 Vesk?");
    ASSERT_TRUE(Tap(offer->node(), "Content/BtnOption"));
    FinishAdvert();
    // A skipped video pays neither the double nor the plain amount, and the screen stays open, so
    // the same claim can be tapped again below.
    EXPECT_EQ(PlayerProgress::I()->vesk(), 0);
    EXPECT_EQ(vm->currentView, v);

    VideosReady("complete");
    ASSERT_TRUE(Tap(v->node(), "Panel/BtnClaim"));
    ASSERT_NE(DialogManager::CurrentDialog(), nullptr);
    ASSERT_TRUE(Tap(DialogManager::CurrentDialog()->node(), "Content/BtnOption"));
    FinishAdvert();
    // Exactly 2 * 110: the skipped attempt has left nothing behind in the balance.
    EXPECT_EQ(PlayerProgress::I()->vesk(), 220);
    EXPECT_EQ(PlayerProgress::I()->saveData.rewardVideoView, 0); // doubling a reward is not counted
}

TEST_F(ResultTest, ReviveByVideoCountsItAndASkippedOneEndsTheRun) {
    MatchSetup* gm = MatchSetup::I();
    gm->isWin = false;
    gm->gameMode = GameMode::VERSUS;
    InGameManager::I()->RebornCounter = 0;
    VideosReady("complete");
    RewardView* v = ShowResult();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(Tap(v->node(), "Panel/BtnReborn"));
    FinishAdvert();
    EXPECT_EQ(InGameManager::I()->RebornCounter, 1);
    EXPECT_EQ(PlayerProgress::I()->saveData.rewardVideoView, 1);
    EXPECT_EQ(PlayerProgress::I()->GetDailyMission(int(DailyTaskType::VIDEO_ADS)).number_, 1);

    v = ShowResult();
    VideosReady("skip");
    ASSERT_TRUE(Tap(v->node(), "Panel/BtnReborn"));
    FinishAdvert();
    // Both counters still hold the 1 from the completed video, so a skipped one uses up neither a
    // revive nor a place under the daily cap.
    EXPECT_EQ(InGameManager::I()->RebornCounter, 1);
    EXPECT_EQ(PlayerProgress::I()->saveData.rewardVideoView, 1);
    EXPECT_EQ(gm->defaultViewIndex, ViewIndex::MenuView); // back to the main menu, no reward
    EXPECT_EQ(PlayerProgress::I()->vesk(), 0);
}

TEST_F(ResultTest, ReviveForDiamondsNeedsFiveOfThem) {
    MatchSetup::I()->isWin = false;
    MatchSetup::I()->gameMode = GameMode::ARCADE;
    InGameManager::I()->RebornCounter = 0;
    RewardView* v = ShowResult();
    // Set after the screen has opened, so the tap has to check the balance of that moment. 4 is
    // one short of the price, the nearest refusal.
    PlayerProgress::I()->saveData.diamond = 4;
    ASSERT_TRUE(Tap(v->node(), "Panel/BtnRebornDiamond"));
    ASSERT_NE(DialogManager::CurrentDialog(), nullptr);
    EXPECT_EQ(DialogManager::CurrentDialog()->ShownText(),
              "A revive costs 5 diamonds. You have 4: 1 more needed.");
    EXPECT_EQ(InGameManager::I()->RebornCounter, 0);
    DialogManager::Hide();
    PlayerProgress::I()->saveData.diamond = 7;
    ASSERT_TRUE(Tap(v->node(), "Panel/BtnRebornDiamond"));
    // 7 - 5 = 2; the refused tap before it took nothing.
    EXPECT_EQ(PlayerProgress::I()->diamond(), 2);
    EXPECT_EQ(InGameManager::I()->RebornCounter, 1);
}

TEST_F(ResultTest, RatingPromptComesOnWinsOneFourSevenAndTenOnlyAndNeverOverTheResult) {
    MatchSetup::I()->isWin = true;
    MatchSetup::I()->gameMode = GameMode::TRAINING;
    PlayerProgress::I()->saveData.ratingCounter = 0;
    // A static flag that outlives a single test, so one left over from an earlier test would count
    // as a prompt for the first win.
    RatingDialog::pending = false;
    int prompts = 0;
    // Fourteen wins go past the last prompt at the tenth and past the point where the counter
    // stops, which is why it is expected to be 12 and not 14 at the end.
    for (int win = 0; win < 14; ++win) {
        ShowResult();
        EXPECT_EQ(DialogManager::CurrentDialog(), nullptr) << "a dialog covers the result of win " << win + 1;
        bool asked = RatingDialog::pending;
        prompts += asked;
        EXPECT_EQ(asked, win == 0 || win == 3 || win == 6 || win == 9) << "win " << win + 1;
        // Back on the menu the question is asked, once.
        size_t before = EventsOf("dialog").size();
        RatingDialog::ShowPending();
        RatingDialog::ShowPending();
        // Covers both calls above: the first one opens the dialog and clears the request, the
        // second must add nothing.
        EXPECT_EQ(EventsOf("dialog").size() - before, asked ? 1u : 0u);
        // An open dialog would otherwise fail the check at the top of the next round.
        while (DialogManager::CurrentDialog())
            DialogManager::Hide();
        InFrame([] { ViewManager::SwitchView(ViewIndex::EmptyView); }, 8);
    }
    EXPECT_EQ(prompts, 4);
    EXPECT_EQ(PlayerProgress::I()->saveData.ratingCounter, 12);
}

// The daily cap on counted offers, the free-diamond offer that ignores it, and the ready check.
TEST_F(ResultTest, OffersThatCheckTheCapRefuseTheTwentyFirstVideo) {
    VideosReady("complete");
    struct Case {
        int watchedToday;
        bool checkCap, played;
    };
    // With 19 watched the twentieth video still plays; with 20 the next is refused. The last row
    // is beyond the cap but does not ask for the check, so it plays.
    for (const Case& c : {Case{19, true, true}, Case{20, true, false}, Case{25, false, true}}) {
        PlayerProgress::I()->saveData.rewardVideoView = c.watchedToday;
        bool called = false;
        size_t dialogs = EventsOf("dialog").size();
        bool offered =
            AdsManager::OfferRewardedVideo(c.checkCap, [&](bool completed) { called = completed; });
        EXPECT_EQ(offered, c.played) << c.watchedToday;
        // No frame is stepped after the offer, so the callback must have run, with true, before
        // the call returned. A refused offer never reports a completed video.
        EXPECT_EQ(called, c.played) << c.watchedToday;
        auto shown = EventsOf("dialog");
        if (!c.played) {
            ASSERT_EQ(shown.size(), dialogs + 1);
            EXPECT_EQ(shown.back()["msg"], "Ads not available! Please come back later!");
        }
        while (DialogManager::CurrentDialog())
            DialogManager::Hide();
    }
    // The result screen's revive is such an offer.
    PlayerProgress::I()->saveData.rewardVideoView = 20;
    MatchSetup::I()->isWin = false;
    MatchSetup::I()->gameMode = GameMode::ARCADE;
    InGameManager::I()->RebornCounter = 0;
    RewardView* v = ShowResult();
    // The button can still be tapped at the cap; the refusal comes as a message and no revive is
    // used.
    ASSERT_TRUE(Tap(v->node(), "Panel/BtnReborn"));
    EXPECT_EQ(DialogManager::CurrentDialog()->ShownText(), "Ads not available! Please come back later!");
    EXPECT_EQ(InGameManager::I()->RebornCounter, 0);
}

TEST_F(ResultTest, FreeDiamondsSayWhatTheyDoFirstAndArePaidWhetherOrNotTheVideoIsWatched) {
    auto* menu = engine->CreateNode("Menu")->AddComponent<MenuView>();
    menu->ShowOfferWall(); // the service has not started: no video
    EXPECT_EQ(PlayerProgress::I()->diamond(), 0);
    EXPECT_EQ(DialogManager::CurrentDialog()->ShownText(), "Ads not available! Please come back later!");
    DialogManager::Hide();
    // The question comes before any video; "not now" plays nothing and pays nothing.
    VideosReady("complete");
    menu->ShowOfferWall();
    EXPECT_EQ(DialogManager::CurrentDialog()->ShownText(),
              "Watch a short video for 5 free diamonds?\nYou get them even if you close it early.");
    EXPECT_FALSE(sky::Ads::IsShowing());
    ASSERT_TRUE(Tap(DialogManager::CurrentDialog()->node(), "Content/BtnClose"));
    EXPECT_FALSE(sky::Ads::IsShowing());
    EXPECT_EQ(PlayerProgress::I()->diamond(), 0);
    for (const char* behaviour : {"skip", "complete"}) {
        VideosReady(behaviour);
        menu->ShowOfferWall();
        ASSERT_TRUE(Tap(DialogManager::CurrentDialog()->node(), "Content/BtnOption"));
        FinishAdvert();
    }
    // 5 for the skipped video and 5 for the completed one; the offer without a video and the
    // declined one added nothing.
    EXPECT_EQ(PlayerProgress::I()->diamond(), 10);
    EXPECT_EQ(DialogManager::CurrentDialog()->ShownText(), "You won 5 diamonds.");
}

// The sponsor card that presents adverts closes itself in headless runs: a skipped video early
// and not completed, a watched one after its countdown.
TEST_F(ResultTest, SponsorCardCompletesOrSkipsByItselfInGameTime) {
    engine->CreateNode("Ads")->AddComponent<AdsManager>();
    Steps(2);
    EXPECT_FALSE(sky::Ads::IsRewardedVideoReady()); // consent not given yet
    struct Case {
        const char* behaviour;
        bool completed;
        int minFrames, maxFrames;
    };
    // At 30 frames a second a skipped card closes after roughly one second and a watched one after
    // roughly five. The ranges leave a few frames of slack around that.
    for (const Case& c : {Case{"skip", false, 25, 40}, Case{"complete", true, 145, 160}}) {
        VideosReady(c.behaviour);
        ASSERT_TRUE(sky::Ads::IsRewardedVideoReady());
        // -1 means no answer yet. The callback turns it into 0 or 1, either of which ends the
        // loop, and if it never comes the -1 matches neither expected value and the check below
        // fails.
        int result = -1, frames = 0;
        sky::Ads::ShowRewardedVideo([&](bool completed) { result = completed; });
        EXPECT_TRUE(sky::Ads::IsShowing());
        while (result < 0 && frames < 300) {
            Steps(1);
            ++frames;
        }
        EXPECT_EQ(result, c.completed) << c.behaviour;
        EXPECT_GE(frames, c.minFrames) << c.behaviour;
        EXPECT_LE(frames, c.maxFrames) << c.behaviour;
        EXPECT_FALSE(sky::Ads::IsShowing());
    }
}

} // namespace
