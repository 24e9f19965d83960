// The first window fits the screen it opens on, frame included, and a chosen size follows the
// screen's pixel density.
#include <gtest/gtest.h>

#include "platform/WindowFit.h"

namespace {

// Runs a table of screens, densities and frames through FitWindow and compares the result with an
// exact size. Each row carries its own description, which is printed when it fails. Apart from the
// exact size, the loop checks that window and frame together stay inside the usable area.
struct FitCase {
    const char* what;
    sky::WindowSize remembered;
    sky::ScreenArea usable;
    float dpi;
    sky::WindowFrame frame;
    sky::WindowSize want;
};

// The first row traced: 720 less the 24 of the title bar leaves 696, nine tenths of that is 626.4,
// and at 16:9 the width is 1113.6, hence 1114x626.
const FitCase kCases[] = {
    {"a 1280x720 screen with a title bar leaves room for it", {}, {1280, 720}, 1, {24, 0, 0, 0}, {1114, 626}},
    {"a large screen at 96 dpi opens at the game's own size",
     {},
     {2560, 1400},
     1,
     {30, 2, 2, 2},
     {1280, 720}},
    {"a 192 dpi screen gets twice the pixels", {}, {3840, 2100}, 2, {}, {2560, 1440}},
    {"density beyond the screen is held to nine tenths of it", {}, {1920, 1050}, 2, {}, {1680, 945}},
    {"an unknown density counts as 96 dpi", {}, {1920, 1080}, 0, {}, {1280, 720}},
    {"an unknown screen gets the game's size", {}, {0, 0}, 1, {}, {1280, 720}},
    {"a remembered size that fits is kept as it was", {1000, 700}, {1920, 1080}, 2, {}, {1000, 700}},
    {"a remembered size too tall is cut to the room under the frame",
     {1280, 720},
     {1280, 720},
     1,
     {20, 0, 0, 0},
     {1280, 700}},
    {"never below the smallest window", {100, 50}, {200, 100}, 1, {}, {320, 180}},
};

TEST(WindowFit, TheFirstWindowFitsTheUsableAreaWithItsFrame) {
    for (const FitCase& c : kCases) {
        sky::WindowSize got = sky::FitWindow(c.remembered, c.usable, c.dpi, c.frame);
        EXPECT_EQ(got, c.want) << c.what << ": got " << got.w << "x" << got.h;
        // Rows without a known screen have nothing to fit into, and the smallest window, 320 wide,
        // is wanted even on a 200 wide screen.
        if (c.usable.w > 0 && c.want.w > 320) {
            EXPECT_LE(got.w + c.frame.left + c.frame.right, c.usable.w) << c.what;
            EXPECT_LE(got.h + c.frame.top + c.frame.bottom, c.usable.h) << c.what;
        }
    }
}

} // namespace
