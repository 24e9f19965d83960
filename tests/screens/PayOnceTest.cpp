// Every button that pays, spends, claims or starts something acts once however fast it is tapped:
// each case brings its screen up in the menu scene, taps the button (as a script does: the
// visible button at its centre) on three consecutive frames, lets any video and dialog run out,
// and counts what was paid.
#include <gtest/gtest.h>

#include "adverts/AdsManager.h"
#include "battle/InGameManager.h"
#include "battle/MatchSetup.h"
#include "foundation/ConfigDailyMission.h"
#include "foundation/GameConfig.h"
#include "platform/Clock.h"
#include "progress/DateTimeHelper.h"
#include "screens/DailyTaskPanel.h"
#include "screens/DialogManager.h"
#include "screens/MenuView.h"
#include "screens/ViewManager.h"
#include "tests/screens/ScreensFixture.h"

namespace {

class PayOnceTest : public screenstest::ScreensTest {
public:
    using ScreensTest::EventsOf;
    using ScreensTest::InFrame;
    // One tap on the visible button `name` in the next frame, then `after` frames.
    void TapOnce(const std::string& name, int after) {
        InFrame(
            [name] {
                sky::Button* b = sky::UI::FindButton(name);
                ASSERT_NE(b, nullptr) << name;
                b->Click();
            },
            after);
    }
    void SetUp() override {
        Start(true);
        LoadSmallTables();
        engine->CreateNode("Ads")->AddComponent<AdsManager>(); // the sponsor card plays videos
        auto scene = sky::Assets::LoadJson("Scenes/MainScene");
        ASSERT_TRUE(scene.ok()) << scene.error();
        for (auto& root : (*scene.value())["roots"])
            ASSERT_TRUE(sky::Assets::InstantiateJson(root, "MainScene").ok());
        Steps(3);
        auto missions = std::make_shared<ConfigDailyMission>();
        missions->records = {{1, "Fight 3 VERSUS matches", 3, 20, CurrencyType::VESKE},
                             {4, "Watch 3 videos", 3, 5, CurrencyType::DIAMOND}};
        ConfigTables::configDailyMission = missions;
        GameSaveData& s = PlayerProgress::I()->saveData;
        s.vesk = 1000;
        s.diamond = 100;
        s.ratingCounter = 12;
        OwnFreeFighters();
        AdsScriptControl({{"consent", true}, {"rewarded", "complete"}, {"interstitial", "unavailable"}});
    }
    void Show(ViewIndex v) {
        InFrame([v] { ViewManager::SwitchView(v); }, 40);
    }
    void Open(DialogIndex d) {
        InFrame([d] { DialogManager::Show(d); }, 2);
    }
    // Taps the visible button named `name` in each of three consecutive frames.
    int TripleTap(const std::string& name) {
        int taps = 0;
        for (int i = 0; i < 3; ++i)
            InFrame([&] {
                if (sky::Button* b = sky::UI::FindButton(name)) taps += b->Click();
            });
        return taps;
    }
    // Runs until no advert shows, then long enough for a wheel to stop turning.
    void Settle() {
        for (int i = 0; i < 600 && sky::Ads::IsShowing(); ++i)
            Steps(1);
        Steps(220);
    }
    // Changes of one currency; `spent`: only those that took money.
    int Payments(const char* currency, bool spent = false) const {
        int n = 0;
        for (auto& e : EventsOf("currency"))
            n += e.value("currency", "") == currency && (!spent || e.value("amount", 0) < 0);
        return n;
    }
};

struct Case {
    const char* name;
    std::function<void(PayOnceTest&)> reach; // brings the button on screen
    const char* button;                      // its handler or node name
    std::function<int(PayOnceTest&)> paid;   // how many times it acted
};

TEST_F(PayOnceTest, EveryPayingButtonTappedOnThreeFramesActsOnce) {
    PlayerProgress* dm = PlayerProgress::I();
    auto lose = [](PayOnceTest& t) {
        MatchSetup::I()->isWin = false;
        MatchSetup::I()->gameMode = GameMode::ARCADE;
        InGameManager::I()->RebornCounter = 0;
        t.Show(ViewIndex::RewardView);
    };
    const Case cases[] = {
        {"revive for diamonds", lose, "OnRebornDiamond",
         [](PayOnceTest& t) { return t.Payments("DIAMOND"); }},
        {"revive by video", lose, "OnReborn", [](PayOnceTest&) { return InGameManager::I()->RebornCounter; }},
        {"claim the result",
         [](PayOnceTest& t) {
             MatchSetup::I()->isWin = true;
             MatchSetup::I()->gameMode = GameMode::ARCADE;
             AdsScriptControl({{"rewarded", "unavailable"}});
             t.Show(ViewIndex::RewardView);
         },
         "OnClaim", [](PayOnceTest& t) { return t.Payments("VESKE"); }},
        {"login bonus", [](PayOnceTest& t) { t.Show(ViewIndex::MenuView); }, "OnDailyLoginReward",
         [](PayOnceTest& t) { return t.Payments("VESKE"); }},
        {"free diamonds",
         [](PayOnceTest& t) {
             t.Show(ViewIndex::MenuView);
             t.TapOnce("ShowOfferWall", 2); // the question comes first
         },
         "OnOption", [](PayOnceTest& t) { return t.Payments("DIAMOND"); }},
        {"mission claim",
         [dm](PayOnceTest& t) {
             t.Show(ViewIndex::MenuView);
             dm->UpdateDailyMission(1, 3);
             t.InFrame([] { ViewManager::RefreshView(); });
             t.TapOnce("OnDailyMission", 30);
             auto* menu = dynamic_cast<MenuView*>(ViewManager::I()->currentView);
             menu->OBJ_DAILY_TASK_PANEL->LoadDailyTaskData();
         },
         "BtnClaim", [](PayOnceTest& t) { return t.Payments("VESKE"); }},
        {"mission double",
         [](PayOnceTest& t) {
             t.Show(ViewIndex::MenuView);
             t.TapOnce("OnDailyMission", 30);
         },
         "DoubleReward", [dm](PayOnceTest&) { return dm->saveData.rewardVideoView; }},
        {"spin for vesk during the cooldown",
         [dm](PayOnceTest& t) {
             dm->saveData.lastFreeCasino = DateTimeHelper::GetTimeNow();
             t.Show(ViewIndex::CasinoView);
         },
         "FreeSpin", [](PayOnceTest& t) { return t.Payments("VESKE", true); }},
        {"spin for diamonds", [](PayOnceTest& t) { t.Show(ViewIndex::CasinoView); }, "BuySpin",
         [](PayOnceTest& t) { return t.Payments("DIAMOND", true); }},
        {"buy a fighter, confirmed three times",
         [](PayOnceTest& t) {
             t.Show(ViewIndex::ShopView);
             t.TapOnce("BtnUnlock", 2);
         },
         "OnYes", [](PayOnceTest& t) { return t.Payments("VESKE"); }},
        {"start the match with a booster",
         [dm](PayOnceTest& t) {
             dm->saveData.boostPower = 2;
             MatchSetup::I()->gameMode = GameMode::ARCADE;
             t.Show(ViewIndex::ArcadeView);
             t.Open(DialogIndex::BoosterDialog);
             t.TapOnce("AdsBoost:0", 1);
         },
         "OnNext", [dm](PayOnceTest&) { return 2 - dm->saveData.boostPower; }},
        {"rate the game", [](PayOnceTest& t) { t.Open(DialogIndex::RatingDialog); }, "OnYes",
         [](PayOnceTest& t) { return t.Payments("DIAMOND"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerProgress::I()->saveData.dayLogin = 0;
        AdsScriptControl({{"rewarded", "complete"}});
        c.reach(*this);
        events.clear();
        EXPECT_GE(TripleTap(c.button), 1) << "no visible button " << c.button;
        Settle();
        EXPECT_EQ(c.paid(*this), 1);
        // Dialogs are closed by their own close button, so what they do on closing is done.
        for (int i = 0; i < 10 && DialogManager::CurrentDialog(); ++i)
            InFrame([] {
                if (sky::Button* b = sky::UI::FindButton("OnBack"))
                    b->Click();
                else
                    DialogManager::Hide();
            });
        Show(ViewIndex::EmptyView);
    }
}

} // namespace

namespace {

// The menu's counters follow a payment made while it is open, and the open missions panel leaves
// them in view.
TEST_F(PayOnceTest, MenuCountersFollowAMissionClaimAndStayUncoveredByThePanel) {
    Show(ViewIndex::MenuView);
    auto* menu = dynamic_cast<MenuView*>(ViewManager::I()->currentView);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->LBL_VESKE->text, "1000");
    PlayerProgress::I()->UpdateDailyMission(1, 3);
    menu->OBJ_DAILY_TASK_PANEL->LoadDailyTaskData();
    TapOnce("OnDailyMission", 30);
    for (sky::Text* counter : {menu->LBL_VESKE, menu->LBL_DIAMOND}) {
        sky::Rect c = sky::FrameOf(counter->node()).CanvasBounds();
        sky::Rect p = sky::FrameOf(menu->OBJ_DAILY_TASK_PANEL->node()).CanvasBounds();
        bool overlap = c.x < p.x + p.w && p.x < c.x + c.w && c.y < p.y + p.h && p.y < c.y + c.h;
        EXPECT_FALSE(overlap) << counter->node()->name();
    }
    TapOnce("BtnClaim", 1);
    EXPECT_EQ(menu->LBL_VESKE->text, "1020");
    InFrame([] { PlayerProgress::I()->AddDiamond(7); }); // from anywhere: a dialog, an advert
    EXPECT_EQ(menu->LBL_DIAMOND->text, "107");
}

} // namespace

namespace {

// The login button shows the live countdown as the menu opens and turns to "CAN CLAIM" with its
// badge as soon as the new day begins, without a press.
TEST_F(PayOnceTest, LoginCountdownIsLiveOnEntryAndTheBadgeComesAtMidnight) {
    ASSERT_TRUE(sky::Clock::Init("2026-12-24T23:59:57", true));
    PlayerProgress::I()->saveData.dayLogin = 24;
    Show(ViewIndex::MenuView);
    auto* menu = dynamic_cast<MenuView*>(ViewManager::I()->currentView);
    ASSERT_NE(menu, nullptr);
    // 40 frames of the switch have passed since 23:59:57.
    EXPECT_EQ(menu->LBL_DAILY_LOGIN_TIME->text.substr(0, 7), "00:00:0");
    EXPECT_FALSE(menu->OBJ_DAILY_LOGIN_NOTE->activeSelf());
    Steps(120);
    EXPECT_EQ(menu->LBL_DAILY_LOGIN_TIME->text, "CAN CLAIM");
    EXPECT_TRUE(menu->OBJ_DAILY_LOGIN_NOTE->activeSelf());
    sky::Clock::Init("", false);
}

} // namespace
