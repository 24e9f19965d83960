// The desktop settings in the preference store: what a player set is read back, and a value that
// is missing, of the wrong kind or out of range reads as its default.
#include "foundation/PlayerOptions.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/Audio.h"
#include "platform/Prefs.h"
#include "tests/TempHome.h"

namespace {

class PlayerOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        temp_.emplace("options");
        dir = temp_->path();
        sky::Prefs::Open((dir / "prefs.json").string());
    }
    void TearDown() override {
        // The store is closed before its folder is deleted.
        sky::Prefs::Close();
        temp_.reset();
        // The group volumes are set through statics outside the preference store, so closing it
        // does not put them back; 1 is full volume for the next test.
        sky::AudioSource::SetGroupVolume("sound", 1);
        sky::AudioSource::SetGroupVolume("music", 1);
    }
    std::filesystem::path dir;
    std::optional<TempDir> temp_;
};

TEST_F(PlayerOptionsTest, WhatIsSetIsSavedAndReadBack) {
    PlayerOptions::SetMusicVolume(35);
    PlayerOptions::SetWindowSize(1600, 900);
    PlayerOptions::SetControls(PlayerOptions::TouchControls::Hidden);
    PlayerOptions::SetControlsOpacity(40);
    // Closing and opening again makes the checks below read the file and not values still held in
    // memory.
    sky::Prefs::Close();
    sky::Prefs::Open((dir / "prefs.json").string());
    EXPECT_EQ(PlayerOptions::MusicVolume(), 35);
    // The sound volume was not set above, so it reads as its default and shows that setting the
    // music leaves it alone.
    EXPECT_EQ(PlayerOptions::SoundVolume(), 100);
    EXPECT_EQ(PlayerOptions::WindowWidth(), 1600);
    EXPECT_EQ(PlayerOptions::WindowHeight(), 900);
    EXPECT_EQ(PlayerOptions::Controls(), PlayerOptions::TouchControls::Hidden);
    EXPECT_EQ(PlayerOptions::ControlsOpacity(), 40);
}

TEST_F(PlayerOptionsTest, BadValuesReadAsTheirDefaults) {
    // The file is replaced while the store is closed. The temporary stream is destroyed at the end
    // of its statement, which flushes the text before Open reads it.
    sky::Prefs::Close();
    std::ofstream(dir / "prefs.json") << R"({"SoundVolume": 5000, "MusicVolume": "loud", "TouchControls": 7,
        "TouchControlsSize": 10, "TouchControlsOpacity": -3, "WindowWidth": 99999, "WindowHeight": 0.5,
        "Fullscreen": 2})";
    sky::Prefs::Open((dir / "prefs.json").string());
    EXPECT_EQ(PlayerOptions::SoundVolume(), 100);
    EXPECT_EQ(PlayerOptions::MusicVolume(), 100);
    EXPECT_EQ(PlayerOptions::Controls(), PlayerOptions::TouchControls::Automatic);
    EXPECT_EQ(PlayerOptions::ControlsSize(), 100);
    // An opacity of -3 gives the default 80 and not the nearest bound: reading replaces a bad
    // value, it does not clamp it.
    EXPECT_EQ(PlayerOptions::ControlsOpacity(), 80);
    EXPECT_EQ(PlayerOptions::WindowWidth(), 1280);
    EXPECT_EQ(PlayerOptions::WindowHeight(), 720);
    EXPECT_FALSE(PlayerOptions::Fullscreen());
    // A setter clamps what it stores.
    PlayerOptions::SetSoundVolume(250);
    // Here 250 becomes 100, which is also the default; the -4 below, read back as 0, is what tells
    // clamping from falling back.
    EXPECT_EQ(PlayerOptions::SoundVolume(), 100);
    PlayerOptions::SetSoundVolume(-4);
    EXPECT_EQ(PlayerOptions::SoundVolume(), 0);
}

} // namespace
