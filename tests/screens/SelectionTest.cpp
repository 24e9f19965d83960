// The mode and fighter screens, driven through their layouts: what they write into the match
// state and the rules of the two-phase versus choice.
#include <gtest/gtest.h>

#include "battle/MatchSetup.h"
#include "screens/ArcadeView.h"
#include "screens/DialogManager.h"
#include "screens/SelectModeView.h"
#include "screens/VersusView.h"
#include "screens/ViewManager.h"
#include "tests/screens/ScreensFixture.h"

namespace {

// Drives the mode, arcade and versus screens through their real layouts. Start-up uses the game's
// data folder, but the tables are replaced by six playable fighters, three stages and sixteen mode
// records before the first frame, and the view manager then opens the mode screen. Tests tap
// buttons and read back GameManager, the save data and the view's labels. Taps that switch views
// go through Go, so that the switch has ended before Current looks at the new screen.
class SelectionTest : public screenstest::ScreensTest {
protected:
    void SetUp() override {
        Start(true);
        LoadSmallTables();
        OwnFreeFighters();
        vm = engine->CreateNode("Views")->AddComponent<ViewManager>();
        engine->CreateNode("Dialogs")->AddComponent<DialogManager>();
        // Set before the first frames run, so start-up opens the mode screen and tests can fetch
        // it at once.
        vm->currentViewIndex = ViewIndex::SelectModeView;
        Steps(4);
    }
    // Gives nullptr both when no view is current and when the current one has another type, so a
    // null check also proves which screen is open.
    template <class T> T* Current() { return dynamic_cast<T*>(vm->currentView); }
    // Nine frames in all: fn runs inside the first, and eight more let a view switch finish.
    void Go(std::function<void()> fn) { InFrame(std::move(fn), 8); }
    ViewManager* vm = nullptr;
};

TEST_F(SelectionTest, ModeScreenShowsTheRecordOfModeAndDifficultyAndWritesTheMatch) {
    auto* v = Current<SelectModeView>();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->LBL_MODE_NAME->text, "VERSUS MODE"); // the initial mode
    ASSERT_TRUE(Tap(v->node(), "Modes/Mode2"));
    EXPECT_EQ(v->LBL_REWARD->text, "x???");
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Tap(v->node(), "Difficulty"));
    EXPECT_EQ(v->LBL_DIFFICULT->text, "DIFFICULTY: HELL");
    EXPECT_EQ(PlayerProgress::I()->saveData.gameDifficulty, 3);
    ASSERT_TRUE(Tap(v->node(), "Modes/Mode0"));
    EXPECT_EQ(v->LBL_MODE_NAME->text, "ARCADE MODE");
    EXPECT_EQ(v->LBL_REWARD->text, "x 260"); // record 12 = ARCADE on HELL: a win pays twice its 130
    EXPECT_EQ(v->LBL_RULE->text, "rule 12");
    auto frame = [&](int i) {
        return v->BTN_MODES[static_cast<size_t>(i)]->GetComponent<sky::Image>()->color;
    };
    EXPECT_EQ(frame(0), SelectModeView::sSelectedColor);
    EXPECT_EQ(frame(2), SelectModeView::sDimFrame);
    Go([&] { Tap(v->node(), "BtnGo"); });
    EXPECT_EQ(MatchSetup::I()->gameMode, GameMode::ARCADE);
    EXPECT_EQ(MatchSetup::I()->gameDifficulty, GameDifficulty::HELL);
    EXPECT_NE(Current<ArcadeView>(), nullptr);
    // After the fight the screen is built anew (the battle scene replaced it): the mode played
    // is still the one chosen.
    v->currentGameMode = GameMode::VERSUS;
    v->Setup(nullptr);
    EXPECT_EQ(v->LBL_MODE_NAME->text, "ARCADE MODE");
    EXPECT_EQ(frame(0), SelectModeView::sSelectedColor);
}

TEST_F(SelectionTest, TrainingPicksBothFightersAndStartsWithoutTheBoosterDialog) {
    auto* mode = Current<SelectModeView>();
    ASSERT_TRUE(Tap(mode->node(), "Modes/Mode3"));
    Go([&] { Tap(mode->node(), "BtnGo"); });
    auto* v = Current<VersusView>();
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->fighterList.size(), 6u);      // the announced-only fighter has no tile
    EXPECT_EQ(v->LBL_TITLE->text, "TRAINING"); // one screen sets up both, named for what it sets up
    MatchSetup* gm = MatchSetup::I();
    EXPECT_EQ(gm->npc, 1); // the default opponent when the last choice was fighter 0
    EXPECT_EQ(gm->player, 0);

    ASSERT_TRUE(v->fighterList[2]->BTN_CHOOSE->Click());
    EXPECT_EQ(gm->player, 2);
    EXPECT_EQ(PlayerProgress::I()->saveData.lastHeroChoose, 2);
    ASSERT_TRUE(Tap(v->node(), "BtnP1Done"));
    EXPECT_TRUE(v->fighterList[1]->chosen()); // the highlight moves to the opponent
    ASSERT_TRUE(v->fighterList[3]->BTN_CHOOSE->Click());
    EXPECT_EQ(gm->npc, 3);
    EXPECT_EQ(gm->player, 2);

    // Back in the opponent phase returns to the player's phase and highlights the player again.
    ASSERT_TRUE(Tap(v->node(), "BtnBack"));
    EXPECT_TRUE(v->p1Choose);
    EXPECT_TRUE(v->fighterList[2]->chosen());
    EXPECT_FALSE(v->fighterList[3]->chosen());
    ASSERT_TRUE(Tap(v->node(), "BtnP1Done"));

    Go([&] { Tap(v->node(), "BtnP2Done"); });
    EXPECT_EQ(vm->currentViewIndex, ViewIndex::PrepareFightView);
    EXPECT_EQ(DialogManager::CurrentDialog(), nullptr);
    EXPECT_EQ(gm->npc, 3); // training keeps the chosen opponent
}

TEST_F(SelectionTest, DefaultOpponentIsFighterZeroUnlessThePlayerLastChoseIt) {
    PlayerProgress::I()->saveData.lastHeroChoose = 3;
    auto* mode = Current<SelectModeView>();
    Go([&] { Tap(mode->node(), "BtnGo"); }); // VERSUS
    ASSERT_NE(Current<VersusView>(), nullptr);
    EXPECT_EQ(MatchSetup::I()->player, 3);
    EXPECT_EQ(MatchSetup::I()->npc, 0);
}

TEST_F(SelectionTest, ALockedFighterNeverChangesTheChoiceAndOffersTheShop) {
    auto* mode = Current<SelectModeView>();
    ASSERT_TRUE(Tap(mode->node(), "Modes/Mode0"));
    Go([&] { Tap(mode->node(), "BtnGo"); });
    auto* v = Current<ArcadeView>();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->fighterList[4]->IMG_AVATAR->grayscale);
    EXPECT_FALSE(v->fighterList[0]->IMG_AVATAR->grayscale);
    ASSERT_TRUE(v->fighterList[4]->BTN_CHOOSE->Click());
    EXPECT_EQ(v->currentIndex, 0);
    BaseDialog* d = DialogManager::CurrentDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->ShownText(), "This fighter is locked. Unlock it in the shop.");
    Go([&] { Tap(d->node(), "Content/BtnOption"); });
    EXPECT_EQ(vm->currentViewIndex, ViewIndex::ShopView);
}

TEST_F(SelectionTest, StageButtonCyclesThroughEveryStageAndWraps) {
    auto* mode = Current<SelectModeView>();
    ASSERT_TRUE(Tap(mode->node(), "Modes/Mode0"));
    Go([&] { Tap(mode->node(), "BtnGo"); });
    auto* v = Current<ArcadeView>();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->stageName->text, "STAGE 0");
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Tap(v->node(), "Stage"));
        seen.push_back(MatchSetup::I()->map);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(v->stageName->text, "STAGE 0");
    ASSERT_TRUE(v->fighterList[3]->BTN_CHOOSE->Click());
    Go([&] { Tap(v->node(), "BtnFight"); });
    EXPECT_EQ(MatchSetup::I()->player, 3);
    // Arcade goes through the booster dialog (reported as missing while it has no layout).
    BaseDialog* top = DialogManager::CurrentDialog();
    EXPECT_TRUE(Logged("BoosterDialog") || (top && top->dialogID == DialogIndex::BoosterDialog));
}

} // namespace
