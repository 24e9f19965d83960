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
} // namespace sky::Display
