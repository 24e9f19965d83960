// The boot chain in a headless engine: when each step runs, what the covers show, and a boot
// that stops on a broken table.
#include "battle/MatchSetup.h"
#include "boot/CoverFade.h"
#include "boot/GlobalGUI.h"
#include "boot/SceneIndex.h"
#include "foundation/ConfigDailyMission.h"
#include "foundation/ConfigFighter.h"
#include "foundation/ExtensionMethods.h"
#include "platform/Assets.h"
#include "tests/TempHome.h"
#include "tests/foundation/FoundationFixture.h"

namespace {

// All 60 frames run first; the checks then read from the logged events the frame on which each
// step fell, so the order of the checks below does not matter.
TEST_F(FoundationTest, BootRunsTheThreeCallbacksInTheFirstFrameAndLoadsTheMenuHalfASecondLater) {
    StartEngine();
    ASSERT_TRUE(engine->LoadScene(SceneIndex::BootScene));
    Step(60);
    EXPECT_EQ(FrameOf("boot", "step", "ConfigLoaded"), 1);
    EXPECT_EQ(FrameOf("boot", "step", "DataLoaded"), 1);
    EXPECT_EQ(FrameOf("boot", "step", "GameDataDone"), 1);
    // The wait starts on frame 1, where GameDataDone falls, so the load is due on 1 + 15 = 16.
    EXPECT_EQ(FrameOf("boot", "step", "MenuLoadStart"), 16); // 15 frames of 1/30 s
    EXPECT_EQ(sky::Time().targetFrameRate, 30);
    ASSERT_NE(ConfigTables::configFighter, nullptr);
    EXPECT_EQ(ConfigTables::configFighter->Count(), 8);
    EXPECT_EQ(MatchSetup::I()->defaultViewIndex, ViewIndex::MenuView);

    EXPECT_EQ(engine->activeScene()->buildIndex, SceneIndex::MainScene);
    // The menu opens with its default view, and only then does the cover go away.
    int64_t hidden = FrameOf("cover", "state", "hidden");
    // A step that was not logged reads as -1, so this tells a cover that never went away from one
    // that went too early.
    ASSERT_GT(hidden, 0);
    EXPECT_GT(hidden, FrameOf("boot", "step", "MenuLoadStart"));
    EXPECT_FALSE(GlobalGUI::I()->loadMainMenu->node()->activeSelf());
    // The managers of the whole run survived the scene change.
    EXPECT_TRUE(MatchSetup::IsInstanceValid());
    EXPECT_TRUE(ConfigTables::IsInstanceValid());
    // The streamed message is evaluated only when the check fails, and then errors has a front
    // element to read.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(FoundationTest, BootPausesOnTimeScaleZeroBeforeLoadingTheMenu) {
    StartEngine();
    ASSERT_TRUE(engine->LoadScene(SceneIndex::BootScene));
    // One frame lets the callbacks run and the half-second wait begin, so the pause falls inside
    // that wait.
    Step(1);
    sky::Time().timeScale = 0;
    Step(30);
    // Frame 31 is reached here; without the pause the load would have started on frame 16.
    EXPECT_EQ(FrameOf("boot", "step", "MenuLoadStart"), -1);
    sky::Time().timeScale = 1;
    Step(16);
    // The 30 paused frames still count as frames but add nothing to the wait: 16 + 30 = 46. The 16
    // steps above reach frame 47, one more than needed.
    EXPECT_EQ(FrameOf("boot", "step", "MenuLoadStart"), 46);
}

TEST_F(FoundationTest, ABrokenTableStopsTheBootWithAnErrorNamingFileAndKey) {
    StartEngine("bad-data");
    ASSERT_TRUE(engine->LoadScene(SceneIndex::BootScene));
    // Well past frame 16, where a sound boot starts to load the menu, so a boot that merely runs
    // late would show up.
    Step(30);
    EXPECT_EQ(FrameOf("boot", "step", "ConfigLoaded"), -1);
    EXPECT_EQ(ConfigTables::configFighter, nullptr);
    // Has to hold before First() is read on the next line.
    ASSERT_TRUE(DataErrors::I().Any());
    const std::string& line = DataErrors::I().First();
    EXPECT_NE(line.find("DataTable/ConfigFighter.json"), std::string::npos) << line;
    EXPECT_NE(line.find("records[1].unlock_price"), std::string::npos) << line;
    // Reported once, not once per frame of waiting.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), line), 1);
}

TEST_F(FoundationTest, WithEveryTablePresentTheConfigCallbackRunsWithinInit) {
    StartEngine();
    bool called = false;
    ConfigTables::I()->Init([&] { called = true; });
    // No frame is stepped between Init and this check, so the flag is set only if the callback ran
    // before Init returned.
    EXPECT_TRUE(called);
    ASSERT_NE(ConfigTables::configDailyMission, nullptr);
    EXPECT_EQ(ConfigTables::configDailyMission->records.at(0).desciption, "Win 3 versus fights");
}

// Truncating keeps 100 for a finished load: 0.999 is 99.9 and shows 99, where rounding would show
// 100 too early.
TEST(CoverFade, ThePercentageIsTruncated) {
    struct Case {
        float progress;
        int percent;
    } cases[] = {{0.0f, 0}, {0.899f, 89}, {0.1f, 10}, {0.999f, 99}, {1.0f, 100}};
    for (const auto& c : cases) {
        EXPECT_EQ(CoverFade::Percent(c.progress), c.percent) << c.progress;
    }
    EXPECT_EQ(CoverFade::PercentText(89), "89%");
}

TEST_F(FoundationTest, TheMenuCoverShowsEveryPercentageUntilItHasShownOneHundred) {
    StartEngine();
    ASSERT_TRUE(engine->LoadScene(SceneIndex::BootScene));
    LoadMainMenu* cover = GlobalGUI::I()->loadMainMenu; // a bare cover: give it a label
    // The label goes on before the first step, so the first text the cover writes is caught as
    // well.
    cover->progressTx = cover->node()->CreateChild("Percent")->AddComponent<sky::Text>();
    std::vector<std::string> shown;
    for (int i = 0; i < 40; ++i) {
        Step();
        const std::string& t = cover->progressTx->text;
        // Only changes are kept: a text that stays for several frames enters the list once, and an
        // empty label is skipped.
        if (!t.empty() && (shown.empty() || shown.back() != t)) shown.push_back(t);
    }
    // The comparison is exact, so a skipped value, an extra one or a cover that ends before 100%
    // all fail.
    EXPECT_EQ(shown, (std::vector<std::string>{"0%", "10%", "90%", "100%"}));
    EXPECT_FALSE(cover->IsRoutineRunning("LoadScene"));
}

} // namespace

namespace {

// The game's own cover layout: a start-up failure is shown on an opaque menu cover.
TEST(GlobalGUILayout, AStartUpFailureIsShownOnTheMenuCover) {
    sky::EngineConfig cfg;
    cfg.dataDir = SKYCLASH_DEFAULT_DATA_DIR;
    sky::Engine engine(cfg, sky::CreateHeadlessBackend());
    auto gui = sky::Assets::Instantiate("UI/GlobalGUI");
    ASSERT_TRUE(gui.ok()) << gui.error();
    GlobalGUI* g = GlobalGUI::I();
    ASSERT_NE(g->loadMainMenu->progressTx, nullptr);
    ASSERT_NE(g->loadBattle->progressBar, nullptr);
    ASSERT_NE(g->loadUIView->canv, nullptr);
    // The cover starts switched off, so finding it active further down is the work of
    // ShowFatalError.
    EXPECT_FALSE(g->loadMainMenu->node()->activeSelf());

    TempDir shots{"fatal-cover"};
    std::string png = (shots / "cover.png").string();
    // Requested before the single step below, which draws frame 1; the last check looks for the
    // file that frame leaves.
    engine.backend()->RequestScreenshot(1, png);
    g->ShowFatalError(
        "/data/DataTable/ConfigFighter.json: key \"records[1].unlock_price\": expected an integer");
    engine.Step(1.0f / 30.0f);
    EXPECT_TRUE(g->loadMainMenu->node()->activeInHierarchy());
    EXPECT_FLOAT_EQ(g->loadMainMenu->canv->alpha, 1.0f);
    sky::Node* error = ExtensionMethods::FindDeepChild(g->loadMainMenu->node(), "Error");
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->activeInHierarchy());
    // Only the file name is looked for, so the wording around it can change without breaking the
    // test.
    EXPECT_NE(error->GetComponent<sky::Text>()->text.find("ConfigFighter.json"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(png));
}

} // namespace
