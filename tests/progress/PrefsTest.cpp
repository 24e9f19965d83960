// The preference store: typed values, the file it keeps, damaged files, and crash safety.
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "platform/Files.h"
#include "platform/Prefs.h"
#include "progress/GameSaveData.h"
#include "progress/SaveStore.h"
#include "tests/TempHome.h"

TEST(Prefs, KeepsTypedValuesAcrossASaveAndAReopen) {
    TempHome home;
    sky::Prefs::SetInt("SoundOn", 0);
    sky::Prefs::SetFloat("volume", 0.25f);
    sky::Prefs::SetString("SAVE_GAME_DATA", "{\"vesk\":3}");
    sky::Prefs::SetString("gone", "x");
    sky::Prefs::DeleteKey("gone");
    ASSERT_TRUE(sky::Prefs::Save());
    EXPECT_EQ(sky::Prefs::Path(), home.home() + "/prefs.json");

    sky::Prefs::Close();
    EXPECT_EQ(sky::Prefs::GetInt("SoundOn", 1), 0);
    EXPECT_FLOAT_EQ(sky::Prefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(sky::Prefs::GetString("SAVE_GAME_DATA"), "{\"vesk\":3}");
    EXPECT_FALSE(sky::Prefs::HasKey("gone"));
    // A value read as another type gives the default, as does a missing key.
    EXPECT_EQ(sky::Prefs::GetInt("SAVE_GAME_DATA", 7), 7);
    EXPECT_EQ(sky::Prefs::GetString("SoundOn", "d"), "d");
    EXPECT_EQ(sky::Prefs::GetInt("missing", -1), -1);
}

TEST(Prefs, ADamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    TempHome home;
    const std::string torn = "{\"SAVE_GAME_DATA\": \"{\\\"vesk\\\":12";
    TempHome::Put(home.home() + "/prefs.json", torn);
    EXPECT_FALSE(sky::Prefs::HasKey("SAVE_GAME_DATA"));
    auto aside = TempHome::FilesStartingWith(home.home(), "prefs.json.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(TempHome::Slurp(aside[0]), torn);
    sky::Prefs::SetInt("k", 1);
    EXPECT_TRUE(sky::Prefs::Save());
    EXPECT_EQ(TempHome::FilesStartingWith(home.home(), "prefs.json.corrupt-").size(), 1u);
}

// A file that exists but cannot be read is never written over. Root reads any file whatever its
// mode, so the unreadable file is a folder in its place, or a link to itself.
TEST(Prefs, AFileThatCannotBeReadIsNeverWrittenOverAndIsReadOnceItCanBe) {
    for (bool folder : {true, false}) {
        TempHome home;
        const std::string path = home.home() + "/prefs.json";
        if (folder)
            std::filesystem::create_directory(path);
        else
            std::filesystem::create_symlink("prefs.json", path);
        sky::Prefs::SetInt("SoundOn", 0);
        EXPECT_TRUE(sky::Prefs::Unreadable());
        EXPECT_FALSE(sky::Prefs::Save());
        EXPECT_FALSE(sky::Prefs::Save());
        EXPECT_TRUE(folder ? std::filesystem::is_directory(path) : std::filesystem::is_symlink(path));

        // Once it reads, its values win over the session's and saving resumes.
        int reloaded = 0;
        sky::Prefs::SetReloadedListener([&] { ++reloaded; });
        std::filesystem::remove(path);
        TempHome::Put(path, R"({"SoundOn": 1, "SAVE_GAME_DATA": "{\"vesk\":9}"})");
        sky::Prefs::Save();
        EXPECT_EQ(reloaded, 1);
        EXPECT_FALSE(sky::Prefs::Unreadable());
        EXPECT_EQ(sky::Prefs::GetInt("SoundOn"), 1);
        EXPECT_TRUE(sky::Prefs::Save());
        sky::Prefs::SetReloadedListener(nullptr);
    }
}

// A document nested far past the bound is refused before parsing (no stack overflow) and kept
// aside; a saved store is never much larger than what it holds.
TEST(Prefs, ADeepDocumentIsKeptAsideAndASavedFileDoesNotGrow) {
    TempHome home;
    const std::string path = home.home() + "/prefs.json";
    const std::string deep = "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    TempHome::Put(path, deep);
    EXPECT_EQ(sky::Prefs::Keys().size(), 0u);
    auto aside = TempHome::FilesStartingWith(home.home(), "prefs.json.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(TempHome::Slurp(aside[0]), deep);

    sky::Prefs::Close();
    const std::string nested = "{\"a\": " + std::string(60, '[') + "1, 2, 3" + std::string(60, ']') + "}";
    TempHome::Put(path, nested);
    ASSERT_TRUE(sky::Prefs::HasKey("a"));
    ASSERT_TRUE(sky::Prefs::Save());
    EXPECT_LE(TempHome::Slurp(path).size(), nested.size() + 8);
}

namespace {

// A record whose parts agree with each other, so a torn or mixed write would show.
std::string RecordNumber(int i) {
    GameSaveData r;
    r.vesk = i;
    r.diamond = i * 3;
    for (int k = 0; k < i % 40; ++k)
        r.unlockCharacter.push_back("FIGHTER " + std::to_string(k));
    return r.ToText();
}

bool RecordIsWhole(const std::string& text) {
    GameSaveData r;
    auto res = r.ReadText(text);
    return res.usable && res.errors.empty() && r.diamond == r.vesk * 3 &&
           int(r.unlockCharacter.size()) == r.vesk % 40;
}

class Counter : public ISaveData {
public:
    int n = 0;
    nlohmann::ordered_json GetData() override {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (int k = 0; k < n % 60; ++k)
            list.push_back(n);
        return {{"n", n}, {"list", list}};
    }
    void SetData(const std::string&) override {}
    void RegisterSaveData() override { SaveStore::I().Register("counter", this, true); }
};

} // namespace

TEST(CrashSafety, ARecordSavedInALoopIsWholeAfterEveryKill) {
    TempHome home;
    std::mt19937 rng(12345);
    Counter counter;
    SaveStore& store = SaveStore::I();
    store.mandatoryGroup.clear();
    counter.RegisterSaveData();
    const std::string storeName = SaveStore::MANDATORY_SAVE_NAME;
    // The children are forked from a process whose background writer has a worker thread; theirs
    // have none until they start their own.
    ASSERT_TRUE(sky::Prefs::Save());
    ASSERT_TRUE(sky::Files::Flush());
    int roundsWithARecord = 0;

    for (int round = 0; round < 50; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = round * 100000;; ++i) {
                sky::Prefs::SetString("SAVE_GAME_DATA", RecordNumber(i));
                sky::Prefs::Save();
                counter.n = i;
                store.Save(true, false);
            }
        }
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(200, 15000)(rng)));
        // Every tenth round waits (up to two seconds) for the child's first store write, so a
        // loaded machine, on which the short waits end before any save, still tests a kill of a
        // store that is there.
        std::string written;
        for (int wait = 0; round % 10 == 9 && wait < 200 && !sky::Files::Read(storeName, written); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        sky::Prefs::Close(); // read back what is on disk, as the next launch would
        if (sky::Prefs::HasKey("SAVE_GAME_DATA")) {
            EXPECT_TRUE(RecordIsWhole(sky::Prefs::GetString("SAVE_GAME_DATA"))) << "round " << round;
        }
        EXPECT_TRUE(TempHome::FilesStartingWith(home.home(), "prefs.json.corrupt-").empty())
            << "round " << round;

        for (const std::string& name : {storeName, "_" + storeName}) {
            std::string bytes;
            if (!sky::Files::Read(name, bytes)) continue;
            roundsWithARecord += name == storeName;
            SaveStore::SimpleEncrypt(bytes);
            auto entries = SaveStore::DecodeGroup(bytes);
            ASSERT_TRUE(entries) << name << " torn in round " << round;
            ASSERT_EQ(entries->size(), 1u);
            auto j = nlohmann::json::parse(entries->at(0).second, nullptr, false);
            ASSERT_TRUE(j.is_object()) << name;
            EXPECT_EQ(j["list"].size(), size_t(j["n"].get<int>() % 60)) << name;
        }
    }
    EXPECT_GT(roundsWithARecord, 0); // the children's saves did reach the disk
    store.mandatoryGroup.clear();
}
