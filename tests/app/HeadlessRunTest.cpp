// The skyclash program run headless as a separate process: boot steps on the event stream, exit
// statuses for bad input, record and replay, screenshots and the final dump.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/GameProcess.h"

namespace fs = std::filesystem;

namespace {

using apptest::ReadAll;
const std::string kFixtures = std::string(SKYCLASH_TEST_FIXTURES);

using apptest::JsonLines;

class HeadlessRun : public ::testing::Test {
protected:
    // Runs the program; fills out/err; returns the exit status.
    int Run(const std::string& args) {
        // A new home starts as a returning player's: these runs are about the menus and fights.
        if (size_t at = args.find("--home "); at != std::string::npos) {
            std::string home = args.substr(at + 7, args.find(' ', at + 7) - (at + 7));
            if (std::error_code ec; !fs::exists(home, ec)) apptest::HomeAfterGuidedFight(home);
        }
        apptest::GameRun run = apptest::RunGame(args, dir);
        out = run.out;
        err = run.err;
        return run.status;
    }
    std::string Home(const char* name) { return "--home " + (dir / name).string(); }
    std::string Dir(const char* name) {
        fs::create_directories(dir / name);
        return (dir / name).string();
    }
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
    apptest::TestFolder folder{"app-" + apptest::TestName()};
    const fs::path& dir = folder.path();
    std::string out, err;
};

TEST_F(HeadlessRun, BootsTheGameDataIntoTheMenuSceneAndExitsZero) {
    ASSERT_EQ(Run("--headless --frames 60 --events - " + Home("h")), 0) << err;
    auto events = JsonLines(out);
    EXPECT_EQ(FrameOf(events, "boot", "step", "ConfigLoaded"), 1);
    EXPECT_EQ(FrameOf(events, "boot", "step", "DataLoaded"), 1);
    EXPECT_EQ(FrameOf(events, "boot", "step", "GameDataDone"), 1);
    EXPECT_EQ(FrameOf(events, "boot", "step", "MenuLoadStart"), 16);
    // The scene must load strictly between frames 16 and 60. If the event never came, FrameOf
    // gives -1 and the lower bound fails, so no separate check for a missing event is needed.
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
    // Without this check a missing scene event would give -1, and any frame at which the cover was
    // hidden would pass the comparison below.
    ASSERT_GT(menu, 0);
    EXPECT_GT(hidden, menu);
}

TEST_F(HeadlessRun, BadInputEndsWithStatusTwoAndOneLineNamingTheProblem) {
    // `mentions` lists the pieces of text that must all appear in the error line, in any order.
    // The File and Dir calls in the table run while the array is built, so their files and folders
    // all exist before the first case starts. Line numbers in messages count from 1 (the second
    // line of bad.jsonl is the faulty one), while record numbers count from 0.
    struct Case {
        const char* name;
        std::string args;
        std::vector<std::string> mentions;
    } cases[] = {
        {"a table field of the wrong type",
         "--data " + kFixtures + "/foundation/bad-data",
         {"ConfigFighter.json", "records[1].unlock_price"}},
        {"a missing data folder", "--data " + (dir / "nowhere").string(), {"--data", "nowhere"}},
        {"a data folder without tables", "--data " + Dir("empty-data"), {"empty-data/Scenes/BootScene.json"}},
        {"a malformed script line",
         "--script " + File("bad.jsonl", "{\"frame\": 1, \"tap\": true}\n{\"frame\": 2}\n"),
         {"bad.jsonl:2", "action"}},
        {"a missing script", "--script " + (dir / "none.jsonl").string(), {"--script", "none.jsonl"}},
        {"an unknown option", "--fly", {"unknown option"}},
        {"a bad start time", "--now yesterday", {"--now"}},
        {"a date that does not exist", "--now 2026-02-30T10:00:00Z", {"--now", "2026-02-30"}},
        {"a zone offset beyond 18 hours", "--now 2026-02-03T10:00:00+19:00", {"--now"}},
        {"a year past the clock's range", "--now 2262-05-01T00:00:00Z", {"--now"}},
        {"a frame count past the bound", "--frames 9223372036854775807", {"--frames"}},
        {"seconds past the bound", "--seconds 1e300", {"--seconds"}},
        {"a fighter row past the table",
         "--battle player=99,npc=1,map=0,mode=VERSUS,difficulty=EASY",
         {"--battle", "player=99"}},
        {"a stage row past the table",
         "--battle player=0,npc=1,map=7,mode=VERSUS,difficulty=EASY",
         {"map=7"}},
        {"a script that is a directory", "--script " + Dir("script-dir"), {"--script", "directory"}},
        {"a dump into a directory", "--dump " + Dir("dump-dir"), {"--dump", "directory"}},
        {"a screenshot into a missing folder",
         "--screenshot " + (dir / "no" / "shot.png").string(),
         {"--screenshot", "no folder"}},
        {"events into a directory", "--events " + Dir("events-dir"), {"--events", "directory"}},
        {"an unknown button",
         "--script " + File("btn.jsonl", "{\"frame\": 3, \"down\": \"JUMP\"}\n"),
         {"btn.jsonl:1", "JUMP", "not a button"}},
        {"a frame past the bound",
         "--script " + File("big.jsonl", "{\"frame\": 9223372036854775807, \"down\": \"ATK\"}\n"),
         {"big.jsonl:1", "\"frame\""}},
        {"seconds past the bound in a script",
         "--script " + File("t.jsonl", "{\"t\": 1e300, \"down\": \"ATK\"}\n"),
         {"t.jsonl:1", "\"t\""}},
        {"a delay past the bound",
         "--script " +
             File("d.jsonl", "{\"on\": \"boot\", \"delay\": 9223372036854775807, \"down\": \"ATK\"}\n"),
         {"d.jsonl:1", "\"delay\""}},
        {"a hold past the bound",
         "--script " +
             File("h.jsonl", "{\"frame\": 2, \"hold\": \"ATK\", \"frames\": 18446744073709551615}\n"),
         {"h.jsonl:1", "\"frames\""}},
    };
    for (const auto& c : cases) {
        // All cases use the same home. The limit of 30 frames keeps a case short if its bad input
        // is wrongly accepted; the run would then end with another status and fail here.
        EXPECT_EQ(Run("--headless --frames 30 " + Home("h") + " " + c.args), 2) << c.name;
        for (const auto& m : c.mentions)
            EXPECT_NE(err.find(m), std::string::npos) << c.name << ": " << err;
        // One line says what is wrong.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.name << ": " << err;
    }
}

// A folder the game cannot make is named together with the setting that chose it, so the player
// knows what to change: the option, or the variable the default came from.
TEST_F(HeadlessRun, AFolderThatCannotBeMadeIsNamedWithTheSettingThatChoseIt) {
    std::string file = File("not-a-folder", "a file where a folder would go\n");
    struct Case {
        const char* name;
        std::string args, xdgData, home, mentions;
    } cases[] = {
        {"--home given", "--home " + file + "/h", "", "/nowhere", "(from --home)"},
        {"the data home from XDG_DATA_HOME", "", file + "/x", "/nowhere", "(from XDG_DATA_HOME)"},
        {"the data home from HOME", "", "", file, "(from HOME)"},
        {"a relative XDG_DATA_HOME is ignored for HOME", "", "relative/place", file, "(from HOME)"},
    };
    const char* oldHome = std::getenv("HOME");
    std::string savedHome = oldHome ? oldHome : "";
    for (const auto& c : cases) {
        setenv("XDG_DATA_HOME", c.xdgData.c_str(), 1);
        setenv("HOME", c.home.c_str(), 1);
        EXPECT_EQ(Run("--headless --frames 5 " + c.args), 2) << c.name;
        EXPECT_NE(err.find(c.mentions), std::string::npos) << c.name << ": " << err;
        EXPECT_EQ(err.find("--home") != std::string::npos, c.args.find("--home") != std::string::npos)
            << c.name << ": only a run given --home names it: " << err;
    }
    unsetenv("XDG_DATA_HOME");
    if (oldHome) setenv("HOME", savedHome.c_str(), 1);
}

// Without a font there is no text: a run that must draw (a window, or a screenshot) says so and
// ends with status 4 rather than showing blank buttons. fontconfig finds no font here because
// its configuration names no font folder, as on a system without any font package.
TEST_F(HeadlessRun, NoFontMeansStatusFourAndALineSayingWhy) {
    std::string conf = File("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
    setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    int shot = Run("--headless --frames 5 " + Home("nofont") + " --screenshot " + (dir / "s.png").string());
    std::string shotErr = err;
    int plain = Run("--headless --frames 5 " + Home("nofont2"));
    unsetenv("FONTCONFIG_FILE");
    EXPECT_EQ(shot, 4) << shotErr;
    EXPECT_NE(shotErr.find("cannot show text"), std::string::npos) << shotErr;
    EXPECT_NE(shotErr.find("DejaVu"), std::string::npos) << shotErr;
    EXPECT_EQ(plain, 0) << "a run that draws nothing needs no font: " << err;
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

    // The header, the script's five lines (the recording carries them: a replay reads no script
    // file), the 40 frames and the end of the run.
    auto all = JsonLines(ReadAll(rec));
    std::vector<nlohmann::json> lines;
    int scriptLines = 0;
    for (const auto& l : all) {
        scriptLines += l.value("type", "") == "script";
        if (!l.contains("type") || l["type"] == "header") lines.push_back(l);
    }
    EXPECT_EQ(scriptLines, 5);
    EXPECT_EQ(all.back()["type"], "end");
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
    // Stops the test on a missing or tiny file before its bytes are examined. The PNG signature
    // has one non-text byte first, so the letters start at offset 1.
    ASSERT_GT(image.size(), 8u);
    EXPECT_EQ(image.substr(1, 3), "PNG");
    auto d = nlohmann::json::parse(ReadAll(dump));
    EXPECT_EQ(d["frame"], 30);
    // Thirty frames make one second of game time, a step of 1/30 s; the tolerance allows for
    // rounding in the sum.
    EXPECT_NEAR(d["time"].get<double>(), 1.0, 1e-3);
    EXPECT_TRUE(d["scene"].contains("index"));
    EXPECT_EQ(d["match"]["gameMode"], "VERSUS");
    EXPECT_EQ(d["match"]["gameDifficult"], "MEDIUM");
    EXPECT_EQ(d["match"]["BoostHp"], true); // taken when the menu scene loaded, before frame 30
    EXPECT_EQ(d["match"]["defaultViewIndex"], 4);
}

// Two people on one machine, both driven by the script ("player": 2 lines): player 1's combos knock
// player 2 out, the result names player 1 and pays nothing, and the same run under the rewind
// check (--sync-test 8) ends the same way, frame for frame.
TEST_F(HeadlessRun, TwoScriptedPlayersFightToAKnockOutAndTheRewindCheckAgrees) {
    const std::string script = kFixtures + "/replays/two-players.script.jsonl";
    const std::string battle = " --battle player=0,npc=3,map=1,mode=VERSUS,difficulty=HARD,p2=human";
    std::string dump = (dir / "d.json").string(), events = (dir / "e.jsonl").string();
    ASSERT_EQ(Run("--headless --seed 5 --frames 1600 --script " + script + battle + " " + Home("a") +
                  " --dump " + dump + " --events " + events),
              0)
        << err;
    auto ev = JsonLines(ReadAll(events));
    int64_t ko = FrameOf(ev, "ko", "fighter", "player2");
    ASSERT_GT(ko, 0) << "player 2 was not knocked out";
    EXPECT_GT(FrameOf(ev, "result", "winner", 1), ko);
    EXPECT_LT(FrameOf(ev, "hit", "victim", "player"), ko) << "player 2 fought back at least once";
    auto d = nlohmann::json::parse(ReadAll(dump));
    EXPECT_EQ(d["battle"]["phase"], "ended");
    EXPECT_EQ(d["battle"]["npc"]["name"], "Player2_LYSSA");
    EXPECT_EQ(d["battle"]["stateHash"].get<std::string>().size(), 16u);
    EXPECT_EQ(d["match"]["p2Human"], true);

    std::string synced = (dir / "s.jsonl").string();
    ASSERT_EQ(Run("--headless --seed 5 --frames 1600 --sync-test 8 --script " + script + battle + " " +
                  Home("b") + " --events " + synced),
              0)
        << err;
    EXPECT_NE(out.find("sync test:"), std::string::npos) << out;
    EXPECT_EQ(FrameOf(JsonLines(ReadAll(synced)), "ko", "fighter", "player2"), ko);
}

// The sync test is for headless runs; a player-2 line needs a button or the stick.
TEST_F(HeadlessRun, SyncTestAndPlayerTwoLinesRefuseWhatTheyCannotDo) {
    EXPECT_EQ(Run("--sync-test 8 --frames 1"), 2);
    EXPECT_NE(err.find("--sync-test: needs --headless"), std::string::npos) << err;
    EXPECT_EQ(Run("--headless --sync-test 0 --frames 1"), 2);
    std::string bad = File("p.jsonl", "{\"frame\": 3, \"tap\": true, \"player\": 2}\n");
    EXPECT_EQ(Run("--headless --frames 1 --script " + bad), 2);
    EXPECT_NE(err.find("\"player\" goes with down, hold or axis"), std::string::npos) << err;
    EXPECT_EQ(Run("--headless --frames 1 --battle mode=ARCADE,p2=human"), 2);
    EXPECT_NE(err.find("VERSUS only"), std::string::npos) << err;
}

TEST_F(HeadlessRun, HelpListsTheOptions) {
    // The option list is expected on standard output, with status 0, unlike the bad-input
    // messages, which go to standard error with status 2.
    EXPECT_EQ(Run("--help"), 0);
    for (const char* opt : {"--headless", "--battle", "--record", "--replay", "--screenshot", "--gift-url"})
        EXPECT_NE(out.find(opt), std::string::npos) << opt;
}

// A window run (SDL's dummy drivers here) stops at its frame limit too, so it can be measured.
TEST_F(HeadlessRun, AWindowRunStopsAtItsFrameLimit) {
    // The game is started as a child process and inherits these variables. They replace any value
    // already set and stay set in the test process after this test ends.
    setenv("SDL_VIDEODRIVER", "dummy", 1); // never a real window from a test
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    int rc = Run("--frames 20 --events - " + Home("w"));
    // Status 1 is taken to mean that the machine cannot open a window even with the dummy driver,
    // so the test is skipped. Any other nonzero status is a failure.
    if (rc == 1) GTEST_SKIP() << "no window could be opened: " << err;
    ASSERT_EQ(rc, 0) << err;
    auto events = JsonLines(out);
    ASSERT_FALSE(events.empty());
    EXPECT_LE(events.back()["frame"].get<int64_t>(), 20);
}

// The 9000 frames are only an upper limit, since the script ends the run itself. If the script
// stalls, the run still ends there and the checks on the win and the payment fail.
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
        // Only a positive amount counts, so spending the currency along the way cannot pass for
        // the reward.
        if (e["type"] == "currency" && e["currency"] == "VESKE" && e["amount"].get<int>() > 0) paid = true;
    }
    EXPECT_TRUE(won);
    EXPECT_TRUE(paid);
    auto prefs = nlohmann::json::parse(ReadAll(dir / "loop" / "prefs.json"));
    // The progress record is stored as a string inside prefs.json, so it takes a second parse to
    // reach its fields.
    auto record = nlohmann::json::parse(prefs["SAVE_GAME_DATA"].get<std::string>());
    EXPECT_GT(record["vesk"].get<int>(), 0);
    // Which daily missions exist does not matter here: the counts of all of them are added up, and
    // one step in any of them is enough.
    int counted = 0;
    for (const auto& [id, task] : record["dailyTask"].items())
        counted += task["number"].get<int>();
    EXPECT_GE(counted, 1) << "the fight counts toward a daily mission";
}

TEST_F(HeadlessRun, EscapeOnThePauseScreenResumesTheFightInsteadOfPausingAgain) {
    // Consent is answered on frame 1 because the consent question would otherwise take the back
    // key. The first Escape then pauses at frame 300, the second resumes at 330, and the run quits
    // at 345.
    std::string script = File("pause.jsonl", R"({"frame": 1, "ads": {"consent": true}}
{"frame": 300, "key": "Escape"}
{"frame": 330, "key": "Escape"}
{"frame": 345, "quit": true}
)");
    ASSERT_EQ(
        Run("--headless --battle player=0,npc=1 " + Home("pause") + " --script " + script + " --events -"), 0)
        << err;
    // Views shown up to frame 100 belong to entering the fight and are left out. Comparing the
    // whole list also catches an extra PauseView, which a second pause would add.
    std::vector<std::string> views;
    for (const auto& e : JsonLines(out))
        if (e["type"] == "view" && e["frame"].get<int>() > 100) views.push_back(e["view"]);
    EXPECT_EQ(views, (std::vector<std::string>{"PauseView", "EmptyView"}));
}

// The consent question and the sponsor card take the back key before the menu does: no exit
// dialog opens hidden under them, the question says it needs an answer, and the card closes as
// its close button would.
TEST_F(HeadlessRun, TheBackKeyGoesToTheConsentPanelAndTheSponsorCardFirst) {
    std::string script = File("back.jsonl", R"({"frame": 40, "key": "Escape"}
{"frame": 50, "ads": {"consent": true, "rewarded": "complete"}}
{"frame": 80, "click": "ShowOfferWall"}
{"frame": 84, "click": "OnOption"}
{"frame": 90, "key": "Escape"}
{"frame": 120, "key": "Escape"}
{"frame": 150, "key": "Escape"}
{"frame": 155, "quit": true}
)");
    ASSERT_EQ(Run("--headless " + Home("back") + " --script " + script + " --events -"), 0) << err;
    std::vector<int64_t> exitDialogs, closed;
    bool closedEarly = false, asked = false;
    for (const auto& e : JsonLines(out)) {
        // Back on the question says an answer is needed instead of doing nothing.
        if (e["type"] == "consent") asked = e["frame"] == 40 && e["msg"] == "PLEASE ACCEPT OR DECLINE";
        if (e["type"] == "dialog" && e["dialog"] == "ExitGameDialog") exitDialogs.push_back(e["frame"]);
        if (e["type"] == "dialogClosed") closed.push_back(e["frame"]);
        if (e["type"] == "ad" && e["kind"] == "rewarded" && e["result"] == "closed")
            closedEarly = e["frame"] == 90;
    }
    EXPECT_TRUE(asked);
    EXPECT_TRUE(closedEarly);
    // The card's reward message is the top dialog then: the next back closes it, the one after
    // offers to quit, once nothing covers the menu.
    EXPECT_EQ(closed, (std::vector<int64_t>{84, 120})); // the question, then the reward message
    EXPECT_EQ(exitDialogs, std::vector<int64_t>{150});
}

// settings.json is read before the run, yet its trouble reaches the event stream, with its cause.
TEST_F(HeadlessRun, SettingsErrorsReachTheEventStreamWithTheirRealCause) {
    // `make` puts something unusable at the given path, and `cause` is text the log message must
    // contain. For the link, that is the system's own wording for ELOOP; the last case is valid
    // JSON, so there the message has to name the key instead.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* cause;
    } cases[] = {
        {"a directory", [](const fs::path& p) { fs::create_directories(p); }, "it is a directory"},
        {"a link to itself", [](const fs::path& p) { fs::create_symlink(p.filename(), p); },
         "Too many levels of symbolic links"},
        {"not JSON", [](const fs::path& p) { std::ofstream(p) << "{giftUrl"; }, "malformed JSON"},
        {"a wrong type", [](const fs::path& p) { std::ofstream(p) << "{\"giftUrl\": 5}"; }, "\"giftUrl\""},
    };
    int n = 0;
    for (const auto& c : cases) {
        fs::path home = dir / ("s" + std::to_string(n++));
        fs::create_directories(home);
        c.make(home / "settings.json");
        // Bad settings do not stop the game: it still ends with status 0, and the problem is
        // looked for among the log events on standard output.
        ASSERT_EQ(Run("--headless --frames 5 --events - --home " + home.string()), 0) << c.name << err;
        bool found = false;
        // The file name and the cause must be in the same message; two separate log lines that
        // each hold one of them do not count.
        for (const auto& e : JsonLines(out))
            if (e["type"] == "log" &&
                e["msg"].get<std::string>().find("settings.json") != std::string::npos &&
                e["msg"].get<std::string>().find(c.cause) != std::string::npos)
                found = true;
        EXPECT_TRUE(found) << c.name << ": " << out;
    }
}

// The reported double charge: the diamond revive tapped on three consecutive frames pays and
// revives once.
TEST_F(HeadlessRun, ADiamondReviveTappedOnThreeFramesPaysOnce) {
    // The home is created and given its preference file before the run, so the game starts from
    // that saved record and not from a new one.
    fs::create_directories(dir / "revive");
    fs::copy_file(std::string(kFixtures) + "/screens/triple_home/prefs.json", dir / "revive" / "prefs.json");
    ASSERT_EQ(Run("--headless --now 2026-12-24T10:00:00 --battle player=0,npc=1,mode=VERSUS,difficulty=HELL "
                  "--seconds 120 " +
                  Home("revive") + " --script " + kFixtures + "/screens/triple_revive.jsonl --events -"),
              0)
        << err;
    int paid = 0, revived = 0;
    for (const auto& e : JsonLines(out)) {
        // The comparison adds 1 for each DIAMOND event, whatever its amount, so a payment followed
        // by a refund would count as two and fail.
        paid += e["type"] == "currency" && e["currency"] == "DIAMOND";
        revived += e["type"] == "reborn";
    }
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(revived, 1);
}

// What a save killed between its write and its rename leaves is removed at the next start; a
// file that merely looks alike is not touched.
TEST_F(HeadlessRun, TemporaryFilesOfAnInterruptedSaveAreRemovedAtTheNextStart) {
    // The child exits at once and is reaped, which yields the id of a process that has ended, like
    // the one a killed save leaves in its file names. The child uses `_exit` so that it does not
    // run the test program's exit handlers or flush its buffers a second time.
    pid_t gone = fork();
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    fs::path home = dir / "h";
    fs::create_directories(home / "data");
    const std::string tmp = ".tmp-" + std::to_string(gone);
    // Leftovers are planted both in the home itself and in its `data` folder, so the cleanup has
    // to cover the two places. For process 1234 the first would be prefs.json.tmp-1234.
    std::ofstream(home / ("prefs.json" + tmp)) << "{\"half\": ";
    std::ofstream(home / "data" / ("mwovjtpamcjaytifnhyqlbprths" + tmp)) << "half";
    std::ofstream(home / "notes.tmp-draft") << "mine";
    ASSERT_EQ(Run("--headless --frames 5 --home " + home.string()), 0) << err;
    EXPECT_FALSE(fs::exists(home / ("prefs.json" + tmp)));
    EXPECT_FALSE(fs::exists(home / "data" / ("mwovjtpamcjaytifnhyqlbprths" + tmp)));
    // This name also contains ".tmp-", but a word follows instead of a process id, so matching on
    // ".tmp-" alone would wrongly delete the player's file.
    EXPECT_TRUE(fs::exists(home / "notes.tmp-draft"));
}

// What the game needs of its tables is checked when they load, naming the file and the key,
// rather than failing in the first match that needs it.
TEST_F(HeadlessRun, TableRequirementsAreCheckedAtLoad) {
    struct Case {
        const char* name;
        const char* table;
        std::function<void(nlohmann::json&)> edit;
        std::vector<std::string> mentions;
    } cases[] = {
        {"no AI profile for a difficulty",
         "ConfigAI",
         [](nlohmann::json& t) {
             auto& r = t["records"];
             r.erase(std::remove_if(r.begin(), r.end(), [](const auto& x) { return x["diffcult"] == 2; }),
                     r.end());
         },
         {"ConfigAI.json", "\"diffcult\" 2"}},
        {"no mode record for HELL arcade",
         "ConfigGameMode",
         [](nlohmann::json& t) {
             auto& r = t["records"];
             r.erase(std::remove_if(r.begin(), r.end(), [](const auto& x) { return x["id"] == 12; }),
                     r.end());
         },
         {"ConfigGameMode.json", "\"id\" 12"}},
        {"a key naming no field",
         "ConfigBattleMap",
         [](nlohmann::json& t) { t["primaryKeyName"] = "nope"; },
         {"ConfigBattleMap.json", "primaryKeyName", "nope"}},
        {"a stat asset that does not exist",
         "ConfigFighter",
         [](nlohmann::json& t) { t["records"][1]["level_data"] = "Bex_0,Nobody_1"; },
         {"ConfigFighter.json", "records[1].level_data", "Nobody_1"}},
        {"no stat asset at all",
         "ConfigFighter",
         [](nlohmann::json& t) { t["records"][0]["level_data"] = ""; },
         {"ConfigFighter.json", "records[0].level_data"}},
        {"no fighter",
         "ConfigFighter",
         [](nlohmann::json& t) { t["records"] = nlohmann::json::array(); },
         {"ConfigFighter.json", "\"records\"", "no fighter"}},
        {"no stage",
         "ConfigBattleMap",
         [](nlohmann::json& t) { t["records"] = nlohmann::json::array(); },
         {"ConfigBattleMap.json", "\"records\"", "no stage"}},
        // Values no fighter can be played with, in a stat asset read at start.
        {"a speed beyond any float",
         "../CharacterInfo/Aro_0",
         [](nlohmann::json& t) { t["moveSpd"][0] = 1e308; },
         {"Aro_0.json", "moveSpd[0]"}},
        {"no energy",
         "../CharacterInfo/Aro_0",
         [](nlohmann::json& t) { t["maxKI"] = 0; },
         {"Aro_0.json", "maxKI"}},
        {"a negative time",
         "../CharacterInfo/Aro_0",
         [](nlohmann::json& t) { t["normalMoveData"]["endTime"] = -0.5; },
         {"Aro_0.json", "normalMoveData.endTime"}},
        {"no hit records",
         "../CharacterInfo/Aro_0",
         [](nlohmann::json& t) { t["hitDataList"] = nlohmann::json::array(); },
         {"Aro_0.json", "hitDataList"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        fs::path data = dir / ("data" + std::to_string(n++));
        fs::copy(kFixtures + "/foundation/data", data, fs::copy_options::recursive);
        fs::path file = data / "DataTable" / (std::string(c.table) + ".json");
        auto table = nlohmann::json::parse(ReadAll(file));
        c.edit(table);
        std::ofstream(file, std::ios::trunc) << table.dump(1);
        EXPECT_EQ(Run("--headless --frames 30 " + Home("h") + " --data " + data.string()), 2) << c.name;
        for (const auto& m : c.mentions)
            EXPECT_NE(err.find(m), std::string::npos) << c.name << ": " << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.name << ": " << err;
    }
}

} // namespace
