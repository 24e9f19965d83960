// The player's layout of the fight's controls in the preference store: what the editor saves is
// read back, a broken entry leaves only that control at its default, a control is never drawn
// under a thumb whatever the size settings, and a place from a wider screen stays on a narrower one.
#include "foundation/ControlsLayout.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "platform/Prefs.h"
#include "tests/TempHome.h"

namespace {

class ControlsLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        temp_.emplace("layout");
        sky::Prefs::Open((temp_->path() / "prefs.json").string());
    }
    void TearDown() override {
        sky::Prefs::Close();
        temp_.reset();
    }
    void Reopen() {
        sky::Prefs::Close();
        sky::Prefs::Open((temp_->path() / "prefs.json").string());
    }
    std::optional<TempDir> temp_;
};

TEST_F(ControlsLayoutTest, WhatIsSavedIsReadBackAndResetForgetsIt) {
    EXPECT_TRUE(ControlsLayout::Load().empty());
    ControlsLayout::Save({{"ATK", {{-300.4f, 220}, 1.5f}}, {"Stick", {{240, 200}, 0.8f}}});
    Reopen();
    auto places = ControlsLayout::Load();
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places["ATK"].position.x, -300);
    EXPECT_EQ(places["ATK"].position.y, 220);
    EXPECT_FLOAT_EQ(places["ATK"].size, 1.5f);
    EXPECT_FLOAT_EQ(places["Stick"].size, 0.8f);
    ControlsLayout::Reset();
    Reopen();
    EXPECT_TRUE(ControlsLayout::Load().empty());
}

TEST_F(ControlsLayoutTest, ABrokenEntryLeavesOnlyThatControlAtItsDefault) {
    sky::Prefs::SetString(
        "TouchControlsLayout",
        R"({"ATK": {"x": -200, "y": 150, "size": 1.2}, "KI": {"x": "left", "y": 1, "size": 1},
                              "BLOCK": {"x": 1, "y": 1, "size": 9}, "CHARGE": [1, 2], "TELEPORT": {"x": 1e9,
                              "y": 0, "size": 1}, "Stick": {"x": 100, "y": 100}})");
    auto places = ControlsLayout::Load();
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places.begin()->first, "ATK");
    for (const char* text : {"not json", "[1, 2]", "{\"ATK\": null}", ""}) {
        sky::Prefs::SetString("TouchControlsLayout", text);
        EXPECT_TRUE(ControlsLayout::Load().empty()) << text;
    }
}

TEST(ControlsScale, AControlIsNeverUnderAThumb) {
    struct Case {
        float side;
        int percent;
        float own, thumb, want;
    } cases[] = {
        {150, 100, 1, 81, 1},                               // large enough as laid out
        {108, 50, 1, 81, 0.75f},                            // the smallest setting: raised to a thumb
        {96, 50, ControlsLayout::kMinSize, 81, 81.0f / 96}, // shrunk in the editor too
        {108, 150, 2, 81, 3},                               // the largest setting, doubled
        {108, 100, 5, 81, 2},                               // an own size past the limit counts as the limit
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ControlsLayout::Scale(c.side, c.percent, c.own, c.thumb), c.want)
            << c.side << " at " << c.percent << "% x" << c.own;
}

TEST(ControlsScale, APlaceFromAWiderScreenStaysOnANarrowerOne) {
    // Offsets from the right edge (anchor 1) of a control 100 units across, on a 1280 canvas
    // with a 40-unit notch on the right.
    EXPECT_FLOAT_EQ(ControlsLayout::KeepOnScreen(-300, 1, 50, 1280, 0, 40), -300);
    EXPECT_FLOAT_EQ(ControlsLayout::KeepOnScreen(-1500, 1, 50, 1280, 0, 40), -1230); // at the far edge
    EXPECT_FLOAT_EQ(ControlsLayout::KeepOnScreen(-10, 1, 50, 1280, 0, 40), -90);     // out of the notch
    EXPECT_FLOAT_EQ(ControlsLayout::KeepOnScreen(30, 0, 50, 1280, 60, 0), 110);      // left, notch 60
    EXPECT_FLOAT_EQ(ControlsLayout::KeepOnScreen(500, 0, 800, 1280, 0, 0), 640);     // larger than the screen
}

} // namespace
