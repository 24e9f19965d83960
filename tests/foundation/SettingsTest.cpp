// Installation settings read from the home folder: good fields are taken, bad ones reported.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "foundation/Settings.h"
#include "platform/Log.h"
#include "tests/TempHome.h"

namespace {

TEST(Settings, AHomeSettingsFileOverridesTheDefaultsFieldByField) {
    TempDir temp{"settings"};
    const std::filesystem::path& home = temp.path();
    std::vector<std::string> errors;
    // Only messages of level Error are kept, so the size of errors counts reported problems.
    int sink = sky::Log::AddSink([&](sky::LogLevel l, const std::string& m) {
        if (l == sky::LogLevel::Error) errors.push_back(m);
    });

    // The settings are static, so the test starts from a reset and ends with one.
    Settings::Reset();
    EXPECT_TRUE(Settings::LoadFromHome(home.string())); // no file: defaults stay
    std::string defaultStore = Settings::storeUrl;

    std::ofstream(home / "settings.json") << R"({"giftUrl": "http://127.0.0.1:8080/gift/", "storeUrl": 5,
                                                 "adsAvailable": false})";
    // One bad field makes the load return false, yet the good fields on either side of it are
    // still taken.
    EXPECT_FALSE(Settings::LoadFromHome(home.string()));
    EXPECT_EQ(Settings::giftUrl, "http://127.0.0.1:8080/gift/");
    EXPECT_EQ(Settings::storeUrl, defaultStore);
    EXPECT_FALSE(Settings::adsAvailable);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("settings.json: key \"storeUrl\""), std::string::npos) << errors[0];

    std::ofstream(home / "settings.json") << "{not json";
    EXPECT_FALSE(Settings::LoadFromHome(home.string()));
    // The list is not cleared between loads: one error for storeUrl plus one for the unreadable
    // file makes 2.
    EXPECT_EQ(errors.size(), 2u);

    sky::Log::RemoveSink(sink);
    Settings::Reset();
}

} // namespace
