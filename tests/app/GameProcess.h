// The game run as a separate process from a test: a folder of the test's own and one run of the
// program with its output captured.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/TempHome.h"

namespace apptest {

namespace fs = std::filesystem;

inline const std::string kBinary = std::string(SKYCLASH_BINARY_DIR) + "/skyclash";

inline std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// An empty folder for one test, removed with the object.
using TestFolder = TempDir;

// The name of the running test, for a folder of its own.
inline std::string TestName() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

struct GameRun {
    int status = -1; // the exit status; -1 when the program did not exit normally
    std::string out, err;
};

// The event stream's lines (or any JSON-lines text), parsed.
inline std::vector<nlohmann::json> JsonLines(const std::string& text) {
    std::vector<nlohmann::json> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) out.push_back(nlohmann::json::parse(line));
    return out;
}

// A home whose player has had the guided first fight already (finished or skipped), so a run
// starts on the menu as it does for a returning player.
inline void HomeAfterGuidedFight(const fs::path& home) {
    std::error_code ec;
    fs::create_directories(home, ec);
    if (ec) return; // a home that cannot be made is some test's subject: left to the game to report
    if (!fs::exists(home / "prefs.json", ec))
        std::ofstream(home / "prefs.json") << "{\"GuidedFightDone\": 1}\n";
}

// Runs the game with `args`, its standard output and error kept in files under `dir`.
inline GameRun RunGame(const std::string& args, const fs::path& dir) {
    std::string cmd =
        kBinary + " " + args + " >" + (dir / "out.txt").string() + " 2>" + (dir / "err.txt").string();
    int status = std::system(cmd.c_str());
    GameRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadAll(dir / "out.txt");
    run.err = ReadAll(dir / "err.txt");
    return run;
}

} // namespace apptest
