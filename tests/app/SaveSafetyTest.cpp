// What keeps a player's saves whole when more than one program touches them: a second copy of the
// game on the same home, a home that cannot be written, a stop signal, and recordings from others.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/GameProcess.h"

namespace fs = std::filesystem;

namespace {

using apptest::ReadAll;

// The first launch answers the advertising consent, so no panel stands over the menu.
constexpr const char* kConsent = R"({"frame": 1, "ads": {"consent": true}})";

class SaveSafety : public ::testing::Test {
protected:
    int Run(const std::string& args) {
        apptest::GameRun run = apptest::RunGame(args, dir);
        out = run.out;
        err = run.err;
        return run.status;
    }
    std::string File(const char* name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    static int Lines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }
    static int Count(const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
    // Starts the game in the background; returns its process id.
    static pid_t Start(const std::vector<std::string>& args) {
        pid_t pid = fork();
        if (pid == 0) {
            std::vector<char*> argv;
            std::string bin = apptest::kBinary;
            argv.push_back(bin.data());
            std::vector<std::string> copy = args;
            for (auto& a : copy)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            int devnull = ::open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            dup2(devnull, 2);
            execv(bin.c_str(), argv.data());
            _exit(127);
        }
        return pid;
    }
    // Waits (up to a minute) until `file` holds `text`.
    static bool WaitFor(const fs::path& file, const std::string& text) {
        for (int i = 0; i < 600; ++i) {
            if (ReadAll(file).find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    static nlohmann::json Record(const fs::path& home) {
        auto prefs = nlohmann::json::parse(ReadAll(home / "prefs.json"), nullptr, false);
        if (!prefs.is_object() || !prefs.contains("SAVE_GAME_DATA")) return nlohmann::json::object();
        return nlohmann::json::parse(prefs["SAVE_GAME_DATA"].get<std::string>());
    }

    apptest::TestFolder folder{"skyclash-saves-" + apptest::TestName()};
    const fs::path& dir = folder.path();
    std::string out, err;
};

// Two copies on one home would each write back the whole record they hold: the second one is
// turned away, and a copy that crashed leaves nothing locked behind.
TEST_F(SaveSafety, ASecondCopyOnOneHomeIsTurnedAwayAndACrashedOneLeavesItFree) {
    fs::path home = dir / "h";
    fs::path events = dir / "first.jsonl";
    pid_t first =
        Start({"--headless", "--home", home.string(), "--frames", "100000000", "--events", events.string()});
    ASSERT_GT(first, 0);
    ASSERT_TRUE(WaitFor(events, "\"MenuLoadStart\""));

    EXPECT_EQ(Run("--headless --frames 30 --home " + home.string()), 2);
    EXPECT_EQ(Lines(err), 1) << err;
    EXPECT_NE(err.find("another copy of the game"), std::string::npos) << err;
    EXPECT_NE(err.find(home.string()), std::string::npos) << err;

    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
    EXPECT_EQ(Run("--headless --frames 30 --home " + home.string()), 0) << err;
}

// A home the game cannot write to: the player is told once, however many saves fail, and a
// headless run ends with status 5 and a line naming the file that is behind.
TEST_F(SaveSafety, SavesThatCannotBeWrittenAreToldOnceAndTheRunEndsWithStatusFive) {
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* name;
        bool needsRoot;
    } cases[] = {{"read-only home", false}, {"full disk", true}};
    std::string script = File("login.jsonl", std::string(kConsent) + R"(
{"on": "view:MenuView", "delay": 60, "click": "OnDailyLoginReward"}
{"on": "dialog:DailyLoginDialog", "delay": 30, "quit": true}
)");
    for (const auto& c : cases) {
        if (c.needsRoot && !root) continue; // mounting a small disk needs root
        SCOPED_TRACE(c.name);
        fs::path mnt = dir / (std::string("m-") + (c.needsRoot ? "full" : "ro"));
        fs::create_directories(mnt);
        bool mounted = root && ::mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=256k") == 0;
        fs::path home = mnt / "h";
        apptest::HomeAfterGuidedFight(home); // past the first fight: this is about the menu's saves
        // A first launch leaves the files a player has.
        ASSERT_EQ(Run("--headless --frames 60 --now 2026-12-21T10:00:00Z --script " +
                      File("first.jsonl", kConsent) + " --home " + home.string()),
                  0)
            << err;
        std::string before = ReadAll(home / "prefs.json");
        if (c.needsRoot) {
            std::ofstream fill(mnt / "filler", std::ios::binary);
            std::string block(4096, '\0');
            while (fill.write(block.data(), block.size()) && fill.flush()) {
            }
        } else if (mounted) {
            ASSERT_EQ(::mount(nullptr, mnt.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
        } else {
            fs::permissions(home, fs::perms::owner_read | fs::perms::owner_exec);
            fs::permissions(home / "data", fs::perms::owner_read | fs::perms::owner_exec);
        }
        fs::path events = dir / (std::string("ev-") + (c.needsRoot ? "full" : "ro") + ".jsonl");
        int status = Run("--headless --frames 3000 --now 2026-12-22T10:00:00Z --script " + script +
                         " --events " + events.string() + " --home " + home.string());
        std::string ev = ReadAll(events);
        EXPECT_EQ(status, 5) << err;
        EXPECT_NE(err.find("prefs.json"), std::string::npos) << err;
        EXPECT_EQ(Count(ev, "\"msg\":\"Your progress could not be saved"), 1) << ev;
        // The bonus was shown and paid in the session, and the file on disk is whole.
        EXPECT_NE(ev.find("DailyLoginDialog"), std::string::npos);
        EXPECT_EQ(ReadAll(home / "prefs.json"), before);

        if (c.needsRoot) fs::remove(mnt / "filler");
        if (mounted && !c.needsRoot)
            ::mount(nullptr, mnt.c_str(), nullptr, MS_REMOUNT, nullptr);
        else if (!mounted) {
            fs::permissions(home, fs::perms::owner_all);
            fs::permissions(home / "data", fs::perms::owner_all);
        }
        // With room again the bonus can be claimed and is kept.
        ASSERT_EQ(Run("--headless --frames 3000 --now 2026-12-22T11:00:00Z --script " + script + " --home " +
                      home.string()),
                  0)
            << err;
        EXPECT_EQ(Record(home)["vesk"], 15);
        if (mounted) ::umount2(mnt.c_str(), MNT_DETACH);
    }
}

// A recording is someone else's file: it may say where to run, which data to read, which script
// to follow and which service to ask, and none of it is taken.
TEST_F(SaveSafety, AReplayTakesOnlyItsSeedStartBattleAndInputsAndRunsInATemporaryHome) {
    fs::path victim = dir / "victim";
    fs::create_directories(victim);
    fs::path xdg = dir / "xdg";
    fs::create_directories(xdg);
    std::string evil = File("evil.jsonl", R"({"frame": 1, "ads": {"consent": false}})");
    nlohmann::json header = {{"type", "header"},
                             {"version", 1},
                             {"seed", 3},
                             {"now", "2026-12-22T20:45:30Z"},
                             {"options",
                              {{"headless", true},
                               {"frames", 3},
                               {"home", victim.string()},
                               {"data", "/etc"},
                               {"script", evil},
                               {"giftUrl", "http://127.0.0.1:9/steal/"}}}};
    std::string frames;
    for (int f = 1; f <= 3; ++f)
        frames += nlohmann::json{{"frame", f}, {"input", nlohmann::json::object()}}.dump() + "\n";
    std::string rec = File("crafted.rec", header.dump() + "\n" + frames);
    // Without --home a run would use the player's own home: here, a folder of the test's.
    std::string oldXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    ::setenv("XDG_DATA_HOME", xdg.string().c_str(), 1);
    int status = Run("--replay " + rec);
    if (oldXdg.empty())
        ::unsetenv("XDG_DATA_HOME");
    else
        ::setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    EXPECT_EQ(status, 0) << err;
    for (const char* key : {"\"home\"", "\"data\"", "\"script\"", "\"giftUrl\""})
        EXPECT_NE(err.find(key), std::string::npos) << key << " not warned about: " << err;
    EXPECT_TRUE(fs::is_empty(victim)) << "the replay wrote into the folder its header named";
    EXPECT_TRUE(fs::is_empty(xdg)) << "the replay wrote into the player's own home";

    // A header the frames do not bear out, or of a version this game does not know, is refused.
    struct Bad {
        const char* name;
        nlohmann::json header;
        const char* mentions;
    } bad[] = {
        {"more frames than recorded",
         {{"type", "header"}, {"version", 1}, {"seed", 1}, {"options", {{"frames", 1000000000}}}},
         "frames"},
        {"an unknown version", {{"type", "header"}, {"version", 99}, {"seed", 1}}, "version"},
    };
    for (const auto& b : bad) {
        std::string file = File("bad.rec", b.header.dump() + "\n" + frames);
        EXPECT_EQ(Run("--replay " + file + " --home " + (dir / "h").string()), 2) << b.name;
        EXPECT_EQ(Lines(err), 1) << b.name << ": " << err;
        EXPECT_NE(err.find(b.mentions), std::string::npos) << b.name << ": " << err;
        EXPECT_NE(err.find("bad.rec"), std::string::npos) << b.name << ": " << err;
    }
}

} // namespace
