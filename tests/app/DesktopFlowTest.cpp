// The game played with keys only, as a separate headless process: from the menu through mode,
// fighter, stage and boosters into a fight and back out of it; and the back key on every view
// and dialog (each closes the dialog or returns to where the player came from; in a fight it
// pauses, and Start, pad B and a lost window focus do what a player expects).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/GameProcess.h"

namespace fs = std::filesystem;

namespace {

const std::string kScripts = std::string(SKYCLASH_TEST_FIXTURES) + "/desktop/";

class DesktopFlow : public ::testing::Test {
protected:
    // Runs a script; returns the screen events ("view MenuView", "dialog X", "closed X",
    // "scene N") in order, and the final dump.
    std::vector<std::string> Run(const std::string& script, int frames) {
        std::string args = "--headless --home " + (dir / "home").string() + " --frames " +
                           std::to_string(frames) + " --script " + kScripts + script + " --events " +
                           (dir / "events.jsonl").string() + " --dump " + (dir / "dump.json").string();
        apptest::HomeAfterGuidedFight(dir / "home");
        apptest::GameRun run = apptest::RunGame(args, dir);
        EXPECT_EQ(run.status, 0) << args;
        errors = run.err;
        std::vector<std::string> out;
        std::ifstream in(dir / "events.jsonl");
        std::string line;
        while (std::getline(in, line)) {
            auto e = nlohmann::json::parse(line);
            std::string type = e.value("type", "");
            if (type == "view") out.push_back("view " + e.value("view", ""));
            if (type == "dialog") out.push_back("dialog " + e.value("dialog", ""));
            if (type == "dialogClosed") out.push_back("closed " + e.value("dialog", ""));
            if (type == "sceneLoaded") out.push_back("scene " + std::to_string(e.value("index", -1)));
        }
        std::ifstream d(dir / "dump.json");
        dump = nlohmann::json::parse(d, nullptr, false);
        return out;
    }
    apptest::TestFolder folder{"desktop-" + apptest::TestName()};
    const fs::path& dir = folder.path();
    nlohmann::json dump;
    std::string errors;
};

std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (auto& x : v)
        s += x + "\n";
    return s;
}

TEST_F(DesktopFlow, KeysAloneGoFromTheMenuToAFightAndBack) {
    auto seen = Run("keyboard_to_fight.jsonl", 545);
    std::vector<std::string> want = {"scene 0",
                                     "scene 2",
                                     "view MenuView",
                                     "view SelectModeView",
                                     "view VersusView",
                                     "dialog BoosterDialog",
                                     "closed BoosterDialog",
                                     "view PrepareFightView",
                                     "scene 3",
                                     "view EmptyView",
                                     "view PauseView",
                                     "dialog YesNoDialog", // quitting is confirmed
                                     "closed YesNoDialog",
                                     "view EmptyView",
                                     "scene 2",
                                     "view SelectModeView"};
    EXPECT_EQ(Join(seen), Join(want));
    // The stage button was pressed once on the way: the second stage.
    EXPECT_EQ(dump["match"]["map"], 1);
    EXPECT_EQ(errors.find("no visible button"), std::string::npos) << errors;
}

TEST_F(DesktopFlow, BackClosesEveryDialogAndLeavesEveryView) {
    auto seen = Run("back_everywhere.jsonl", 2120);
    std::vector<std::string> want = {"scene 0",
                                     "scene 2",
                                     "view MenuView",
                                     "dialog ExitGameDialog",
                                     "closed ExitGameDialog", // back on the menu offers to quit
                                     "view SettingView",
                                     "view MenuView",
                                     "view SettingView",
                                     "view AudioVideoView",
                                     "view SettingView",
                                     "view ControlsView",
                                     "view SettingView",
                                     "view CreditView",
                                     "view SettingView",
                                     "dialog GiftCodeDialog",
                                     "closed GiftCodeDialog",
                                     "view MenuView",
                                     "view ShopView",
                                     "view MenuView",
                                     "view CasinoView",
                                     "view MenuView",
                                     "view TutorialView",
                                     "view MenuView",
                                     "dialog DailyLoginDialog",
                                     "closed DailyLoginDialog",
                                     "view SelectModeView",
                                     "view MenuView",
                                     "view SelectModeView",
                                     "view VersusView",
                                     "view SelectModeView",
                                     "view VersusView",
                                     "dialog BoosterDialog",
                                     "closed BoosterDialog",
                                     "dialog BoosterDialog",
                                     "closed BoosterDialog",
                                     "view PrepareFightView",
                                     "scene 3",
                                     "view EmptyView",
                                     "view PauseView",
                                     "view HelpView",
                                     "view PauseView",
                                     "view EmptyView", // back pauses, leaves help, resumes
                                     "view PauseView",
                                     "view EmptyView",     // Start pauses, pad B resumes
                                     "view PauseView",     // focus lost pauses
                                     "dialog YesNoDialog", // quitting is confirmed
                                     "closed YesNoDialog",
                                     "view EmptyView",
                                     "scene 2",
                                     "view SelectModeView"};
    EXPECT_EQ(Join(seen), Join(want));
    EXPECT_EQ(errors.find("no visible button"), std::string::npos) << errors;
}

} // namespace
