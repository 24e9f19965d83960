// Plumbing shared by the UI widgets and the on-screen controls (not for game code): the canvas
// walk in drawing order, and convex shapes drawn in a widget's frame.
#pragma once
#include <functional>
#include <vector>

#include "platform/UI.h"

namespace sky::uidetail {

// What the CanvasGroups above a node say.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
// The combined state of every enabled CanvasGroup on n and its ancestors.
GroupState StateOf(const Node* n);

// Visits `root` and every active descendant in drawing order (a node before its children, children
// in order). A canvas inside a canvas draws in tree order with its parent.
// pointerOnly: leaves out the parts that take no pointer (under a group that blocks raycasts), for
// the walks of raycasts and navigation, which run every frame.
using Visit = std::function<void(Node*, const UIFrame&, const GroupState&)>;
void Walk(Node* root, const Visit& visit, bool pointerOnly = false);

// The outermost enabled canvases on active nodes, in drawing order (sortingOrder, then scene order:
// persistent scene first), as the scene renderer draws them; into `out` (cleared first), a list
// the caller keeps when it asks every frame.
void Canvases(std::vector<Canvas*>& out);

// Convex polygons in a frame's local space (counter-clockwise, y up).
std::vector<Vec2> RectPoly(Rect r);
std::vector<Vec2> GemPoly(Rect r); // the diamond currency's one icon
std::vector<Vec2> RoundRectPoly(Rect r, float radius, float frameScale);
std::vector<Vec2> EllipsePoly(Rect r, float frameScale);
// Keeps the part of a convex polygon where dot(p, n) <= d.
std::vector<Vec2> ClipHalfPlane(const std::vector<Vec2>& poly, Vec2 n, float d);
// Boundary points of a convex polygon around `c` for a clockwise sweep from startDeg (math angle).
std::vector<Vec2> RadialRing(const std::vector<Vec2>& poly, Vec2 c, float startDeg, float sweepDeg);

// Draws a convex polygon (fan from its first point) or a ring fanned from a centre. With a texture,
// uv maps `uvRect` (local space) onto the whole image.
void FillConvex(Renderer& r, const UIFrame& f, const std::vector<Vec2>& poly, Color c,
                const Texture* tex = nullptr, Rect uvRect = {}, bool grayscale = false);
void FillFan(Renderer& r, const UIFrame& f, Vec2 centre, const std::vector<Vec2>& ring, Color c,
             const Texture* tex = nullptr, Rect uvRect = {}, bool grayscale = false);
void Outline(Renderer& r, const UIFrame& f, const std::vector<Vec2>& poly, float width, Color c);

Color Gray(Color c);

// Every Button and Slider in existence (they add themselves when made and leave when destroyed),
// so navigation can tell cheaply that nothing on screen could take the focus.
std::vector<Component*>& FocusableWidgets();

// A mouse or touch press: the keyboard focus hides until the next navigation key.
void PointerUsed();
void ResetFocus();
// Draws the focus frame when `n` holds the focused widget (the canvas walk calls it per node).
void DrawFocus(Renderer& r, Node* n, const UIFrame& f, float alpha);

} // namespace sky::uidetail
