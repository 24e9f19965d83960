// Every file the game reads, damaged in every way a disk, an editor or a killed process can damage
// it: the game either starts (and says which file it could not use) or ends with status 2 and one
// line naming the file, and whatever bytes were there are still on disk afterwards. The outcome of
// each row is listed in docs/robustness.md.
//
// "Unreadable" is a file the process cannot open. Root opens files whatever their mode, so under
// root it is a symbolic link to itself (open fails with ELOOP); otherwise a file with mode 000.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "progress/SaveStore.h"
#include "tests/app/GameProcess.h"

namespace fs = std::filesystem;

namespace {

using apptest::ReadAll;
const std::string kData = std::string(SKYCLASH_TEST_FIXTURES) + "/../../data";

void WriteAll(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

enum class Damage {
    Truncated,
    Empty,
    Garbage,
    WrongTypes,
    TooDeep,
    TooLarge,
    BadUtf8,
    Directory,
    Unreadable
};
const Damage kAllDamage[] = {Damage::Truncated,  Damage::Empty,     Damage::Garbage,
                             Damage::WrongTypes, Damage::TooDeep,   Damage::TooLarge,
                             Damage::BadUtf8,    Damage::Directory, Damage::Unreadable};
const char* Name(Damage d) {
    const char* names[] = {"truncated", "empty",         "garbage",   "wrong types", "nested too deep",
                           "too large", "invalid UTF-8", "directory", "unreadable"};
    return names[static_cast<int>(d)];
}

// Starts: exit 0 and an error line names the file. Quiet: exit 0, nothing to report (the damage
// leaves a valid file). Exits: status 2 and exactly one line, naming the file.
enum class Outcome { Starts, Quiet, Exits };

std::string Deep() {
    return "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
}

struct Row {
    const char* name;
    enum class Root { Home, Data, Args } root;
    std::string rel;       // path under the root
    std::string args;      // extra options ({file} = the file's full path)
    std::string wrongType; // a document of the right syntax and the wrong shape
    Outcome usual;         // the outcome of most damage
    std::vector<std::pair<Damage, Outcome>> except;
    bool scrambled = false; // a save-store file: JSON damage is scrambled with the device key
    bool lines = false;     // JSON lines: each damage is one line
};

const std::string kBattle = "--battle player=0,npc=1,map=0,mode=VERSUS,difficulty=EASY --frames 300";

const Row kRows[] = {
    {"prefs.json (progress record, switches)",
     Row::Root::Home,
     "prefs.json",
     "",
     "{\"SAVE_GAME_DATA\": {\"vesk\": 5}, \"SoundOn\": \"yes\"}",
     Outcome::Starts,
     {}},
    {"settings.json (service addresses)",
     Row::Root::Home,
     "settings.json",
     "",
     "{\"giftUrl\": 5, \"adsAvailable\": \"no\"}",
     Outcome::Starts,
     {}},
    {"device_id (key of the save store)",
     Row::Root::Home,
     "device_id",
     "",
     "[1, 2, 3]",
     Outcome::Starts,
     {{Damage::Truncated, Outcome::Quiet}}},
    {"save store file",
     Row::Root::Home,
     std::string("data/") + SaveStore::MANDATORY_SAVE_NAME,
     "",
     "{\"_keys\": 5, \"_values\": \"x\"}",
     Outcome::Starts,
     {},
     true},
    {"--script file",
     Row::Root::Args,
     "script.jsonl",
     "--script {file} --frames 60",
     "{\"frame\": \"soon\", \"down\": \"ATK\"}",
     Outcome::Exits,
     {{Damage::Empty, Outcome::Quiet}},
     false,
     true},
    {"--replay recording",
     Row::Root::Args,
     "run.rec",
     "--replay {file} --frames 60",
     "{\"type\": \"header\", \"seed\": \"seven\"}",
     Outcome::Exits,
     {},
     false,
     true},
    {"table (DataTable/ConfigFighter.json)",
     Row::Root::Data,
     "DataTable/ConfigFighter.json",
     "--frames 90",
     "{\"records\": 5}",
     Outcome::Exits,
     {}},
    {"scene (Scenes/MainScene.json)",
     Row::Root::Data,
     "Scenes/MainScene.json",
     "--frames 90",
     "{\"roots\": {}}",
     Outcome::Exits,
     {}},
    {"layout (UI/MenuView.json)",
     Row::Root::Data,
     "UI/MenuView.json",
     "--frames 120",
     "[1, 2, 3]",
     Outcome::Exits,
     {}},
    {"stat asset (CharacterInfo/kairen_0.json)",
     Row::Root::Data,
     "CharacterInfo/kairen_0.json",
     "--frames 90",
     "{\"maxHP\": \"lots\"}",
     Outcome::Exits,
     {}},
    {"fighter template (Characters/PLAYER.json)",
     Row::Root::Data,
     "Characters/PLAYER.json",
     kBattle,
     "{\"components\": 5}",
     Outcome::Exits,
     {}},
    {"stage template (Map/DawnRidge.json)",
     Row::Root::Data,
     "Map/DawnRidge.json",
     kBattle,
     "[1, 2, 3]",
     Outcome::Exits,
     {}},
};

class CorruptFile : public ::testing::TestWithParam<size_t> {
protected:
    int Run(const std::string& args) {
        apptest::GameRun run = apptest::RunGame("--headless " + args, dir);
        err = run.err;
        return run.status;
    }
    // Does some file under `root` hold these bytes (or, for a record kept aside inside the
    // preference file, this text)?
    static bool Kept(const fs::path& root, const std::string& bytes, const std::string& fragment) {
        for (const auto& e :
             fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied)) {
            if (!e.is_regular_file()) continue;
            std::string text = ReadAll(e.path());
            if (text == bytes || (!fragment.empty() && text.find(fragment) != std::string::npos)) return true;
        }
        return false;
    }
    apptest::TestFolder folder{"matrix-" + std::to_string(GetParam())};
    const fs::path& dir = folder.path();
    std::string err;
};

TEST_P(CorruptFile, TheGameStartsOrStopsNamingTheFileAndTheOldBytesStayOnDisk) {
    const Row& row = kRows[GetParam()];
    const bool root = ::geteuid() == 0;
    fs::path data = dir / "data", primed = dir / "primed";
    std::string dataArg;
    if (row.root == Row::Root::Data) {
        fs::copy(kData, data, fs::copy_options::recursive);
        dataArg = " --data " + data.string();
    }
    // A home as a player has it: a record, a key, a store file.
    ASSERT_EQ(Run("--frames 90 --home " + primed.string()), 0) << err;
    WriteAll(primed / "settings.json",
             "{\"giftUrl\": \"http://127.0.0.1:9/gift\", \"adsAvailable\": true}\n");
    std::string script =
        "{\"frame\": 5, \"down\": \"ATK\"}\n{\"frame\": 9, \"hold\": \"BLOCK\", \"frames\": 3}\n";
    if (row.root == Row::Root::Args) {
        WriteAll(dir / "script.jsonl", script);
        ASSERT_EQ(Run("--frames 40 --script " + (dir / "script.jsonl").string() + " --record " +
                      (dir / "run.rec").string() + " --home " + (dir / "rec-home").string()),
                  0)
            << err;
    }
    fs::path base = row.root == Row::Root::Home ? primed : row.root == Row::Root::Data ? data : dir;
    const std::string good = ReadAll(base / row.rel);
    ASSERT_FALSE(good.empty()) << row.rel;
    std::string key = ReadAll(primed / "device_id");
    key.erase(key.find_last_not_of("\n") + 1);

    int n = 0;
    for (Damage d : kAllDamage) {
        SCOPED_TRACE(std::string(row.name) + ", " + Name(d));
        fs::path home = dir / ("home-" + std::to_string(n++));
        fs::copy(primed, home, fs::copy_options::recursive);
        fs::path top = row.root == Row::Root::Home ? home : base;
        fs::path file = top / row.rel;
        fs::remove_all(file);
        if (row.root == Row::Root::Home) fs::create_directories(file.parent_path());

        std::string bytes, fragment;
        switch (d) {
        case Damage::Truncated:
            bytes = good.substr(0, good.size() / 2);
            break;
        case Damage::Empty:
            break;
        case Damage::Garbage:
            bytes = std::string("\x01\x7fnot json at all {{{ \x02", 22);
            break;
        case Damage::WrongTypes:
            bytes = row.wrongType + "\n";
            break;
        case Damage::TooDeep:
            bytes = Deep() + "\n";
            break;
        case Damage::TooLarge:
            bytes = "{\"pad\": \"" + std::string(9u << 20, 'x') + "\"}\n";
            break;
        case Damage::BadUtf8: {
            bytes = good;
            size_t q = bytes.find('"');
            bytes.insert(q == std::string::npos ? 0 : q + 1, "\xc3\x28\xff");
            break;
        }
        default:
            break;
        }
        if (row.scrambled && (d == Damage::WrongTypes || d == Damage::TooDeep || d == Damage::TooLarge))
            SaveStore::SimpleEncrypt(bytes, key);
        if (row.lines && d == Damage::TooLarge) bytes = good.substr(0, good.find('\n') + 1) + bytes;
        if (row.name == kRows[0].name && d == Damage::WrongTypes) fragment = "{\"vesk\":5}";

        if (d == Damage::Directory) {
            fs::create_directories(file / "inside");
        } else if (d == Damage::Unreadable) {
            if (root) {
                fs::create_symlink(file.filename(), file);
            } else {
                WriteAll(file, good);
                fs::permissions(file, fs::perms::none);
            }
        } else {
            WriteAll(file, bytes);
        }

        std::string args = row.args;
        if (auto at = args.find("{file}"); at != std::string::npos) args.replace(at, 6, file.string());
        if (args.find("--frames") == std::string::npos) args += " --frames 90";
        int status = Run(args + " --home " + home.string() + dataArg);

        Outcome want = row.usual;
        for (auto [damage, outcome] : row.except)
            if (damage == d) want = outcome;
        if (want == Outcome::Exits) {
            EXPECT_EQ(status, 2) << err;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        } else {
            EXPECT_EQ(status, 0) << err;
        }
        if (want != Outcome::Quiet) {
            EXPECT_NE(err.find(file.string()), std::string::npos) << err;
        }

        // The damaged file, whatever it is, is still on disk: where it was, or kept aside beside it
        // under a longer name.
        auto beside = [&](const std::function<bool(const fs::path&)>& is) {
            for (const auto& e : fs::directory_iterator(file.parent_path()))
                if (e.path().filename().string().rfind(file.filename().string(), 0) == 0 && is(e.path()))
                    return true;
            return false;
        };
        if (d == Damage::Directory) {
            EXPECT_TRUE(beside([](const fs::path& p) { return fs::is_directory(p / "inside"); }));
        } else if (d == Damage::Unreadable) {
            EXPECT_TRUE(beside([&](const fs::path& p) { return root ? fs::is_symlink(p) : fs::exists(p); }));
            std::error_code ec;
            if (!root) fs::permissions(file, fs::perms::owner_all, ec);
        } else {
            EXPECT_TRUE(Kept(top, bytes, fragment)) << "the old bytes are gone";
        }
        // Data files are shared by every case: put the good one back.
        if (row.root != Row::Root::Home) {
            fs::remove_all(file);
            WriteAll(file, good);
        }
        fs::remove_all(home);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFileTheGameReads, CorruptFile, ::testing::Range<size_t>(0, std::size(kRows)),
                         [](const auto& info) {
                             std::string s = kRows[info.param].name;
                             s = s.substr(0, s.find(' '));
                             std::replace_if(
                                 s.begin(), s.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return std::to_string(info.param) + "_" + s;
                         });

} // namespace
