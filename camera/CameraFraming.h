// Where the battle camera should look so that both fighters' whole bodies sit inside the part of
// the screen a player can see: below the HUD panels, clear of the on-screen thumb controls, and
// inside the stage. Pure geometry, so the framing can be checked as a table of positions.
#pragma once
#include <vector>

#include "platform/Math.h"

namespace framing {

// A rectangle in fractions of the screen: x from the left edge, y from the bottom edge, 0..1.
struct ScreenRect {
    float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
};

// The part of the screen fighters may occupy: `area` (the screen without the HUD strip), minus the
// `blocked` regions. Blocked regions are thumb controls: they stand on the bottom of the screen, so
// each one is treated as reaching down to the bottom edge.
struct SafeArea {
    ScreenRect area;
    std::vector<ScreenRect> blocked;
    // The largest rectangles of `area` that touch no blocked region.
    std::vector<ScreenRect> FreeRects() const;
    // The same into out (emptied first), reusing its room: the camera asks every frame.
    void FreeRects(std::vector<ScreenRect>& out) const;
    // The tall middle rectangle between the controls of the two sides (the area itself without them).
    ScreenRect Column() const;
};

// The stage rectangle the fighters move in, with the margins the view may show beyond it.
struct Stage {
    float left = -1e9f, right = 1e9f, sky = 1e9f, ground = -1e9f;
    static constexpr float kSideMargin = 20, kSkyMargin = 20, kGroundMargin = 60;
};

// A fighter's drawn body: centre and half extents, world units.
struct Body {
    sky::Vec2 centre;
    sky::Vec2 half;
};

struct View {
    sky::Vec2 centre;
    float size = 0; // half-height, world units
};

// The world rectangle a view shows: left, bottom, right, top.
struct WorldRect {
    float left, bottom, right, top;
};
WorldRect Extent(View v, float aspect);

// True when the body lies wholly inside one free rectangle of the safe area under view v.
bool Fits(const Body& b, View v, float aspect, const SafeArea& safe);
// The same against free rectangles already worked out (SafeArea::FreeRects).
bool Fits(const Body& b, View v, float aspect, const std::vector<ScreenRect>& free);

// The largest half-height the framing ever needs: the whole stage (with margins) inside the safe
// area, one fighter being allowed in the middle column and the other beside the controls.
float MaxSize(const Stage& stage, float aspect, const SafeArea& safe);

// The closest-to-wide view, no smaller than minSize and no larger than maxSize, that shows both
// bodies whole in the safe area; its centre is the feasible one nearest to centring the two bodies
// in the safe area. The view's usable middle stays within the stage margins, or covers the stage
// once it is larger than it. When no size up to maxSize works, the result is the widest view
// centred on the bodies (the edge markers then point at whoever is outside).
View Frame(const Body& a, const Body& b, float minSize, float maxSize, float aspect, const Stage& stage,
           const SafeArea& safe);

// The smallest half-height from minSize up to maxSize at which both bodies fit with the view's
// centre fixed at `centre` (maxSize when none does): keeps the bodies in view while the rig, which
// travels at a limited speed, catches up with the framing target.
float SizeToFitAt(sky::Vec2 centre, const Body& a, const Body& b, float minSize, float maxSize, float aspect,
                  const SafeArea& safe);

} // namespace framing
