// Where the player put each on-screen control of the fight and how large it is, as laid out in
// the controls layout editor. Kept in the preference store ("TouchControlsLayout") beside the
// controls' size and opacity; only the controls the player moved or resized are stored, the
// others keep the fight layout's own place. A stored entry that is not an object of numbers in
// range is left out (that control is back at its default), never a crash.
#pragma once
#include <map>
#include <string>

#include "platform/Math.h"

struct ControlPlace {
    // Offset of the control's centre from the corner it is anchored to, canvas units (so a control
    // by the right edge stays by it on a wider screen).
    sky::Vec2 position;
    float size = 1; // times the layout's size
};

class ControlsLayout {
public:
    static constexpr float kMinSize = 0.6f, kMaxSize = 2.0f;
    using Places = std::map<std::string, ControlPlace>;

    static Places Load();
    static void Save(const Places& places);
    static void Reset(); // every control back at its default

    // The scale a control is drawn at: the size setting (percent) times its own size, raised so
    // that its smaller side `side` (canvas units at scale 1) is never under `thumb` units.
    static float Scale(float side, int sizePercent, float ownSize, float thumb);
    // A centre offset from the anchor corner, kept so that a control of half-size `half` stays
    // whole on a canvas of `canvas` units (anchor: 0 = left/bottom, 1 = right/top), clear of the
    // insets `lo` / `hi` of that axis.
    static float KeepOnScreen(float offset, float anchor, float half, float canvas, float lo, float hi);
};
