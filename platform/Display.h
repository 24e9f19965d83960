// What game code may know about the surface it is shown on: its size in pixels (the window's or
// the canvas's; the logical 1280x720 when nothing is shown), whether the player is looking at it
// (a fight pauses and music ducks when not), and fullscreen. Headless runs count as focused
// unless a script or test says otherwise, and only remember fullscreen.
#pragma once
#include <optional>

#include "platform/Math.h"

namespace sky::Display {
Vec2 Size();
bool Focused(); // true when nothing is shown
// Overrides what the backend reports (scripts and tests); nullopt gives it back to the backend.
void SimulateFocus(std::optional<bool> focused);
bool Fullscreen();
void SetFullscreen(bool on);

// The edges of the canvas a notch or a rounded corner may hide, in canvas units: the fight keeps
// its controls and gauges inside. The backend reports them (the browser from the page's
// safe-area insets); none elsewhere.
struct Insets {
    float left = 0, right = 0, bottom = 0, top = 0;
};
Insets SafeArea();
void SetSafeArea(Insets insets);
// The screen's points (CSS pixels in a browser, the desktop's points in a window) per canvas unit,
// and so how many canvas units a thumb needs: 44 points for anything a finger presses.
float PointsPerUnit(); // 1 until a backend or a test says
void SetPointsPerUnit(float points);
constexpr float kThumbPoints = 44;
float ThumbUnits();
} // namespace sky::Display
