// The skyclash program run headless as a separate process: boot steps on the event stream, exit
// statuses for bad input, record and replay, screenshots and the final dump.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

const std::string kBinary = std::string(SKYCLASH_BINARY_DIR) + "/skyclash";
const std::string kFixtures = std::string(SKYCLASH_TEST_FIXTURES);

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<nlohmann::json> JsonLines(const std::string& text) {
    std::vector<nlohmann::json> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) out.push_back(nlohmann::json::parse(line));
    return out;
}

class HeadlessRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("skyclash-app-" + std::to_string(::getpid()) + "-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Runs the program; fills out/err; returns the exit status.
    int Run(const std::string& args) {
        std::string cmd =
            kBinary + " " + args + " >" + (dir / "out.txt").string() + " 2>" + (dir / "err.txt").string();
        int status = std::system(cmd.c_str());
        out = ReadAll(dir / "out.txt");
        err = ReadAll(dir / "err.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Home(const char* name) { return "--home " + (dir / name).string(); }
    std::string File(const char* name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    static int64_t FrameOf(const std::vector<nlohmann::json>& events, const std::string& type,
                           const std::string& field, const nlohmann::json& value) {
        for (const auto& e : events)
            if (e["type"] == type && e.contains(field) && e[field] == value) return e["frame"].get<int64_t>();
        return -1;
    }
    fs::path dir;
    std::string out, err;
};

TEST_F(HeadlessRun, BootsTheGameDataIntoTheMenuSceneAndExitsZero) {
    ASSERT_EQ(Run("--headless --frames 60 --events - " + Home("h")), 0) << err;
    auto events = JsonLines(out);
    EXPECT_EQ(FrameOf(events, "boot", "step", "ConfigLoaded"), 1);
    EXPECT_EQ(FrameOf(events, "boot", "step", "DataLoaded"), 1);
    EXPECT_EQ(FrameOf(events, "boot", "step", "GameDataDone"), 1);
    EXPECT_EQ(FrameOf(events, "boot", "step", "MenuLoadStart"), 16);
    int64_t menu = FrameOf(events, "sceneLoaded", "index", 2);
    EXPECT_GT(menu, 16);
    EXPECT_LT(menu, 60);
}

TEST_F(HeadlessRun, TheMenuCoverGoesAwayOnceTheMenuHasItsFirstView) {
    ASSERT_EQ(
        Run("--headless --frames 60 --events - " + Home("h") + " --data " + kFixtures + "/foundation/data"),
        0)
        << err;
    auto events = JsonLines(out);
    int64_t menu = FrameOf(events, "sceneLoaded", "index", 2);
    int64_t hidden = FrameOf(events, "cover", "state", "hidden");
    ASSERT_GT(menu, 0);
    EXPECT_GT(hidden, menu);
}

TEST_F(HeadlessRun, BadInputEndsWithStatusTwoAndOneLineNamingTheProblem) {
    struct Case {
        const char* name;
        std::string args;
        std::vector<std::string> mentions;
    } cases[] = {
        {"a table field of the wrong type",
         "--data " + kFixtures + "/foundation/bad-data",
         {"ConfigFighter.json", "records[1].unlock_price"}},
        {"a data folder without tables",
         "--data " + (dir / "nowhere").string(),
         {"nowhere/Scenes/BootScene.json"}},
        {"a malformed script line",
         "--script " + File("bad.jsonl", "{\"frame\": 1, \"tap\": true}\n{\"frame\": 2}\n"),
         {"bad.jsonl:2", "action"}},
        {"a missing script", "--script " + (dir / "none.jsonl").string(), {"--script", "none.jsonl"}},
        {"an unknown option", "--fly", {"unknown option"}},
        {"a bad start time", "--now yesterday", {"--now"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run("--headless --frames 30 " + Home("h") + " " + c.args), 2) << c.name;
        for (const auto& m : c.mentions)
            EXPECT_NE(err.find(m), std::string::npos) << c.name << ": " << err;
    }
}

TEST_F(HeadlessRun, AReplayRunsTheRecordedSessionIdentically) {
    std::string script = File("s.jsonl", R"({"frame": 2, "down": "ATK"}
{"frame": 5, "hold": "BLOCK", "frames": 4}
{"frame": 8, "axis": [0.5, -1], "frames": 6}
{"on": "boot:MenuLoadStart", "delay": 2, "click": "NoSuchButton"}
{"frame": 12, "key": "Escape"}
)");
    std::string rec = (dir / "rec.jsonl").string();
    std::string data = " --data " + kFixtures + "/foundation/data";
    ASSERT_EQ(Run("--headless --seed 11 --frames 40 --now 2026-12-22T20:45:30Z --script " + script +
                  " --record " + rec + " --events " + (dir / "a.jsonl").string() + " " + Home("h1") + data),
              0)
        << err;
    ASSERT_EQ(Run("--replay " + rec + " --events " + (dir / "b.jsonl").string() + " " + Home("h2") + data), 0)
        << err;

    std::string a = ReadAll(dir / "a.jsonl"), b = ReadAll(dir / "b.jsonl");
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    // The script's unanswered tap shows up as a log line in both runs.
    EXPECT_NE(a.find("no visible button \\\"NoSuchButton\\\""), std::string::npos);

    auto lines = JsonLines(ReadAll(rec));
    ASSERT_EQ(lines.size(), 41u); // the header and 40 frames
    EXPECT_EQ(lines[0]["seed"], 11);
    EXPECT_EQ(lines[0]["now"], "2026-12-22T20:45:30Z");
    EXPECT_EQ(lines[2]["frame"], 2);
    EXPECT_EQ(lines[2]["input"]["buttons"]["ATK"], true);
    EXPECT_NE(lines[3]["input"]["buttons"].value("ATK", false), true) << "down lasts one frame";
    EXPECT_EQ(lines[8]["input"]["buttons"]["BLOCK"], true);
    EXPECT_NE(lines[9]["input"]["buttons"].value("BLOCK", false), true);
    EXPECT_FLOAT_EQ(lines[13]["input"]["axes"]["Vertical"].get<float>(), -1.0f);
    EXPECT_EQ(lines[12]["input"]["back"], true);
}

TEST_F(HeadlessRun, ScreenshotAndDumpAreWritten) {
    std::string png = (dir / "cover.png").string(), dump = (dir / "dump.json").string();
    ASSERT_EQ(Run("--headless --frames 30 --screenshot " + png + " --at-frame 26 --dump " + dump + " " +
                  Home("h") + " --battle player=0,npc=1,map=0,mode=VERSUS,difficulty=MEDIUM,boost=hp"),
              0)
        << err;
    std::string image = ReadAll(png);
    ASSERT_GT(image.size(), 8u);
    EXPECT_EQ(image.substr(1, 3), "PNG");
    auto d = nlohmann::json::parse(ReadAll(dump));
    EXPECT_EQ(d["frame"], 30);
    EXPECT_NEAR(d["time"].get<double>(), 1.0, 1e-3);
    EXPECT_TRUE(d["scene"].contains("index"));
    EXPECT_EQ(d["match"]["gameMode"], "VERSUS");
    EXPECT_EQ(d["match"]["gameDifficult"], "MEDIUM");
    EXPECT_EQ(d["match"]["BoostHp"], true); // taken when the menu scene loaded, before frame 30
    EXPECT_EQ(d["match"]["defaultViewIndex"], 4);
}

TEST_F(HeadlessRun, HelpListsTheOptions) {
    EXPECT_EQ(Run("--help"), 0);
    for (const char* opt : {"--headless", "--battle", "--record", "--replay", "--screenshot", "--gift-url"})
        EXPECT_NE(out.find(opt), std::string::npos) << opt;
}

// A window run (SDL's dummy drivers here) stops at its frame limit too, so it can be measured.
TEST_F(HeadlessRun, AWindowRunStopsAtItsFrameLimit) {
    setenv("SDL_VIDEODRIVER", "dummy", 1); // never a real window from a test
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    int rc = Run("--frames 20 --events - " + Home("w"));
    if (rc == 1) GTEST_SKIP() << "no window could be opened: " << err;
    ASSERT_EQ(rc, 0) << err;
    auto events = JsonLines(out);
    ASSERT_FALSE(events.empty());
    EXPECT_LE(events.back()["frame"].get<int64_t>(), 20);
}

TEST_F(HeadlessRun, TheWholeLoopFromTheMenuToAWonFightPaysTheDoubledRewardAndSavesIt) {
    // Menu, arcade, fighter, stage, boosters, face-off, a scripted win, the rating prompt declined,
    // the reward claimed and doubled by a watched video; the script quits once the reward is paid.
    ASSERT_EQ(Run("--headless --seed 7 --frames 9000 " + Home("loop") + " --script " + kFixtures +
                  "/screens/loop.jsonl --events -"),
              0)
        << err;
    bool won = false, paid = false;
    for (const auto& e : JsonLines(out)) {
        if (e["type"] == "battleEnd") won = e["isWin"].get<bool>();
        if (e["type"] == "currency" && e["currency"] == "VESKE" && e["amount"].get<int>() > 0) paid = true;
    }
    EXPECT_TRUE(won);
    EXPECT_TRUE(paid);
    auto prefs = nlohmann::json::parse(ReadAll(dir / "loop" / "prefs.json"));
    auto record = nlohmann::json::parse(prefs["SAVE_GAME_DATA"].get<std::string>());
    EXPECT_GT(record["vesk"].get<int>(), 0);
    int counted = 0;
    for (const auto& [id, task] : record["dailyTask"].items())
        counted += task["number"].get<int>();
    EXPECT_GE(counted, 1) << "the fight counts toward a daily mission";
}

} // namespace
