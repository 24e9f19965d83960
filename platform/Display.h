// What game code may know about the surface it is shown on: its size in pixels (the window's or
// the canvas's; the logical 1280x720 when nothing is shown) and whether the player is looking at it.
#pragma once
#include "platform/Math.h"

namespace sky::Display {
Vec2 Size();
bool Focused(); // true when nothing is shown
} // namespace sky::Display
