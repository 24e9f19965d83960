// Saves written off the frame thread: a save returns while the disk is still busy, reads wait for
// the writes before them, queued writes of one file merge, and a failed write is told.
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bindings.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "tests/TempHome.h"
#include "tests/platform/HeldWriter.h"

namespace fs = std::filesystem;

namespace {

class BackgroundWrite : public ::testing::Test {
protected:
    void SetUp() override {
        sky::Files::Flush();
        temp_.emplace("save");
        dir = temp_->path();
        sink = sky::Log::AddSink([this](sky::LogLevel level, const std::string& m) {
            if (level == sky::LogLevel::Error) errors.push_back(m);
        });
        sky::Log::SetConsole(false);
    }
    void TearDown() override {
        sky::Files::Flush();
        sky::Prefs::Close();
        sky::Bindings::Load("");
        sky::Log::RemoveSink(sink);
        sky::Log::SetConsole(true);
        temp_.reset();
    }
    // What is on disk, read without going through platform/Files (so without waiting).
    static std::string Raw(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static int RoundIn(const std::string& text) {
        sky::Json j = sky::Json::parse(text, nullptr, false);
        return j.is_object() ? j.value("round", -1) : -1;
    }
    fs::path dir;
    std::optional<TempDir> temp_;
    int sink = 0;
    std::vector<std::string> errors;
};

} // namespace

// The frame thread hands the bytes over and goes on; a read made at once still sees them.
TEST_F(BackgroundWrite, ASaveReturnsWhileItsFsyncIsHeldAndAReadAtOnceSeesTheNewBytes) {
    const std::string path = (dir / "prefs.json").string();
    sky::Prefs::Open(path);
    HeldWriter held;
    sky::Prefs::SetInt("round", 1);
    ASSERT_TRUE(sky::Prefs::Save());
    ASSERT_TRUE(held.WaitUntilHeld());
    EXPECT_FALSE(fs::exists(path)); // not replaced yet: the save did not wait for the disk

    // Each way of reading waits for the write, here with the disk still held when it starts.
    const std::vector<std::pair<const char*, std::function<int()>>> reads = {
        {"Files::ReadFile",
         [&] {
             std::string bytes;
             sky::Files::ReadFile(path, bytes);
             return RoundIn(bytes);
         }},
        {"ReadBoundedFile",
         [&] {
             std::string bytes;
             sky::ReadBoundedFile(path, 1 << 20, bytes, nullptr);
             return RoundIn(bytes);
         }},
        {"Prefs read again",
         [&] {
             sky::Prefs::Close();
             sky::Prefs::Open(path);
             return sky::Prefs::GetInt("round", -1);
         }},
    };
    int round = 1;
    for (const auto& [name, read] : reads) {
        HeldWriter again;
        sky::Prefs::SetInt("round", ++round);
        ASSERT_TRUE(sky::Prefs::Save());
        held.Release();
        ASSERT_TRUE(again.WaitUntilHeld()) << name;
        again.ReleaseSoon();
        EXPECT_EQ(read(), round) << name;
    }
    EXPECT_TRUE(sky::Files::Flush());
}

// Writes of one file queued while the disk is busy become one: the newest bytes, one rotation,
// and every caller told.
TEST_F(BackgroundWrite, QueuedWritesOfOneFileMergeIntoTheNewestWithOneBackupRotation) {
    const std::string file = (dir / "store").string(), backup = (dir / "_store").string();
    ASSERT_TRUE(sky::Files::WriteFileAtomic(file, "zero"));
    HeldWriter held;
    int told = 0;
    auto done = [&](const sky::Files::WriteResult& r) { told += r.ok && r.backupError.empty(); };
    sky::Files::WriteInBackground(file, "one", done, backup);
    ASSERT_TRUE(held.WaitUntilHeld()); // "zero" is the backup now, "one" is being written
    sky::Files::WriteInBackground(file, "two", done, backup);
    sky::Files::WriteInBackground(file, "three", done, backup);
    sky::Files::CollectFinishedWrites();
    EXPECT_EQ(told, 0); // nothing is on disk yet, so nobody is told
    held.Release();

    EXPECT_TRUE(sky::Files::Flush());
    EXPECT_EQ(told, 3);
    EXPECT_EQ(Raw(file), "three");
    EXPECT_EQ(Raw(backup), "one"); // rotated once for "two" and "three", not twice
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

// A write that fails on the worker (its folder gone and a file in its place) is logged with the
// store's own line, and reported by Flush and by the next save.
TEST_F(BackgroundWrite, AFailedWriteIsLoggedAndToldByFlushAndTheNextSave) {
    struct Case {
        const char* store;
        std::function<bool()> save;
        const char* line;
    };
    const fs::path folder = dir / "home";
    const std::vector<Case> cases = {
        {"preferences", [] { return sky::Prefs::Save(); }, "preferences not saved: cannot create"},
        {"key bindings", [] { return sky::Bindings::Save(); }, "key bindings: cannot create"},
    };
    for (const Case& c : cases) {
        fs::create_directories(folder);
        sky::Prefs::Open((folder / "prefs.json").string());
        sky::Bindings::Load((folder / "bindings.json").string());
        errors.clear();
        {
            HeldWriter held;
            sky::Files::WriteInBackground((dir / "other").string(), "x"); // keeps the worker busy
            ASSERT_TRUE(held.WaitUntilHeld()) << c.store;
            EXPECT_TRUE(c.save()) << c.store; // nothing known to be wrong yet
            fs::remove_all(folder);
            std::ofstream(folder) << "a file where the folder was";
        }
        EXPECT_FALSE(sky::Files::Flush()) << c.store;
        ASSERT_EQ(errors.size(), 1u) << c.store;
        EXPECT_EQ(errors[0].rfind(c.line, 0), 0u) << errors[0];
        EXPECT_FALSE(c.save()) << c.store; // the file on disk is behind
        sky::Files::Flush();
        fs::remove_all(folder);
    }
}
