// The game's window, for game code: focus (a fight pauses and music ducks when the player looks
// away), fullscreen and size. Headless runs have no window: they always count as focused unless a
// script or test says otherwise, and fullscreen is only remembered.
#pragma once
#include <optional>

#include "platform/Math.h"

namespace sky::Window {

// Has input focus and is not minimised.
bool Focused();
// Overrides what the backend reports (scripts and tests); nullopt gives it back to the backend.
void SimulateFocus(std::optional<bool> focused);
bool Fullscreen();
void SetFullscreen(bool on);
// Window size in pixels (1280x720 headless).
Vec2 Size();

} // namespace sky::Window
