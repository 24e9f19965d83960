// The size of the game's first window on a desktop. A size remembered from the last run is kept as
// long as it fits; with none, the game's 1280x720 picture is scaled to the screen's pixel density
// (a 192 dpi screen gets twice the pixels) and kept within nine tenths of the usable area (the
// screen less its panels and docks). Either way the window together with its frame (title bar,
// borders) fits inside the usable area, so no part of it starts off the screen.
#pragma once

namespace sky {

struct ScreenArea {
    int w = 0, h = 0; // usable area; 0 when unknown
};
struct WindowFrame {
    int top = 0, left = 0, bottom = 0, right = 0; // the window manager's decorations
};
struct WindowSize {
    int w = 0, h = 0;
    bool operator==(const WindowSize&) const = default;
};

// `remembered` is {0, 0} when there is none. `dpiScale` is the screen's dots per inch over 96
// (1 when unknown). The result is never below the game's smallest window, 320x180.
WindowSize FitWindow(WindowSize remembered, ScreenArea usable, float dpiScale, WindowFrame frame = {});

} // namespace sky
