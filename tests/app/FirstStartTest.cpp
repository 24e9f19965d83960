// A new player's first start, as a separate headless process on an empty home: the guided first
// fight starts once the advert question is answered, teaches every move of the move table in
// order, ends in a won fight, and is not offered again; skipping it is remembered too.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/MoveGuide.h"
#include "tests/app/GameProcess.h"

namespace {

class FirstStart : public ::testing::Test {
protected:
    std::vector<nlohmann::json> Run(const std::string& script, int frames) {
        std::string args = "--headless --seed 3 --home " + (dir / "home").string() + " --frames " +
                           std::to_string(frames) + " --script " + script + " --events " +
                           (dir / "events.jsonl").string();
        apptest::GameRun run = apptest::RunGame(args, dir);
        EXPECT_EQ(run.status, 0) << run.err;
        return apptest::JsonLines(apptest::ReadAll(dir / "events.jsonl"));
    }
    std::string Script(const std::string& text) {
        std::ofstream(dir / "s.jsonl") << text;
        return (dir / "s.jsonl").string();
    }
    apptest::TestFolder folder{"skyclash-first-" + apptest::TestName()};
    const apptest::fs::path& dir = folder.path();
};

} // namespace

TEST_F(FirstStart, TheGuidedFightTeachesEveryMoveInOrderAndEndsInAWin) {
    auto events = Run(std::string(SKYCLASH_TEST_FIXTURES) + "/screens/first_start.jsonl", 6000);
    std::vector<std::string> shown, views;
    int completed = 0;
    bool finished = false, won = false;
    for (const auto& e : events) {
        std::string type = e.value("type", "");
        if (type == "guide" && e.contains("lesson")) shown.push_back(e["lesson"]);
        if (type == "guide" && e.value("step", "") == "done") completed = e.value("completed", 0);
        if (type == "guide" && e.value("step", "") == "finished") finished = true;
        if (type == "battleEnd") won = e.value("isWin", false);
        if (type == "view" && views.size() < 2) views.push_back(e["view"]);
    }
    std::vector<std::string> ids;
    for (const MoveLine& m : MoveGuide::Moves())
        ids.push_back(m.id);
    EXPECT_EQ(shown, ids);
    EXPECT_EQ(completed, static_cast<int>(ids.size()));
    EXPECT_TRUE(finished);
    EXPECT_TRUE(won);
    // Straight from the menu (under the advert question) to the face-off: no button to find.
    EXPECT_EQ(views, (std::vector<std::string>{"MenuView", "PrepareFightView"}));

    // The next start is a returning player's: the menu stays.
    auto again = Run(Script("{\"frame\": 120, \"quit\": true}\n"), 200);
    for (const auto& e : again)
        EXPECT_NE(e.value("view", ""), "PrepareFightView");
}

TEST_F(FirstStart, SkippingTheLessonsIsRememberedAndTheFightGoesOn) {
    auto events = Run(Script(R"({"frame": 40, "key": "Enter"}
{"on": "guide:move", "delay": 30, "click": "OnSkipLessons"}
{"on": "guide", "delay": 60, "quit": true}
)"),
                      1500);
    bool skipped = false;
    std::string lastView;
    for (const auto& e : events) {
        if (e.value("type", "") == "guide" && e.value("step", "") == "skipped") skipped = true;
        if (e.value("type", "") == "view") lastView = e["view"];
    }
    EXPECT_TRUE(skipped);
    EXPECT_EQ(lastView, "EmptyView") << "the fight goes on after the skip";
    std::ifstream prefs(dir / "home" / "prefs.json");
    auto p = nlohmann::json::parse(prefs, nullptr, false);
    EXPECT_EQ(p.value("GuidedFightDone", 0), 1);
}
