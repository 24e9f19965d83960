/*
 * Places the touch controls, buttons and panels for the current screen. Add records each node's
 * position and size as first seen, and Apply works from those records rather than from the node's
 * present state, so it can run again after any change without shifts or scales piling up. PlaceOf
 * goes the other way, turning a spot on the canvas into the form that Apply reads from the saved
 * layout.
 */
#include "battle/ControlsPlacement.h"

#include <algorithm>

#include "foundation/PlayerOptions.h"
#include "platform/Object.h"

void ControlsPlacement::Add(sky::Node* node, Kind kind) {
    auto* rt = node ? node->GetComponent<sky::RectTransform>() : nullptr;
    // A second Add is ignored, since by then Apply may have moved the node; it also means the
    // first kind given stands when AddControls meets the node later.
    if (!rt || Find(node)) return;
    items_.push_back({node, rt, kind, rt->anchoredPosition, rt->sizeDelta});
}

void ControlsPlacement::AddControls(sky::Node* parent) {
    if (!parent) return;
    for (sky::Node* ch : parent->children())
        Add(ch, Kind::Control);
}

ControlsPlacement::Screen ControlsPlacement::Current() {
    Screen s;
    s.sizePercent = PlayerOptions::ControlsSize();
    s.layout = ControlsLayout::Load();
    s.safe = sky::Display::SafeArea();
    s.thumb = sky::Display::ThumbUnits();
    s.canvas = {sky::Renderer::Width(), sky::Renderer::Height()};
    return s;
}

const ControlsPlacement::Item* ControlsPlacement::Find(sky::Node* n) const {
    for (const Item& it : items_)
        if (it.node == n) return &it;
    return nullptr;
}

// A part anchored to an edge moves in by that edge's inset; one anchored mid-way stays.
sky::Vec2 ControlsPlacement::SafeShift(const Item& it, const Screen& screen) {
    const sky::Vec2 a = it.rt->anchorMin;
    float x = a.x == 0 ? screen.safe.left : a.x == 1 ? -screen.safe.right : 0;
    float y = a.y == 0 ? screen.safe.bottom : a.y == 1 ? -screen.safe.top : 0;
    return {x, y};
}

float ControlsPlacement::SideOf(sky::Node* control) const {
    const Item* it = Find(control);
    return it ? std::min(it->size.x, it->size.y) : 0;
}

void ControlsPlacement::Apply(const Screen& screen) {
    for (const Item& it : items_) {
        const sky::Vec2 shift = SafeShift(it, screen);
        if (it.kind == Kind::Panel) {
            it.rt->anchoredPosition = it.position + shift;
            continue;
        }
        if (it.kind == Kind::Button) {
            // Each side grows on its own: 90 by 40 with a thumb of 60 becomes 90 by 60.
            it.rt->sizeDelta = {std::max(it.size.x, screen.thumb), std::max(it.size.y, screen.thumb)};
            it.rt->anchoredPosition = it.position + shift;
            continue;
        }
        auto placed = screen.layout.find(it.node->name());
        const bool moved = placed != screen.layout.end();
        const float own = moved ? placed->second.size : 1;
        const float scale =
            ControlsLayout::Scale(std::min(it.size.x, it.size.y), screen.sizePercent, own, screen.thumb);
        it.node->setLocalScale({scale, scale, 1});
        const sky::Vec2 at = (moved ? placed->second.position : it.position) + shift;
        // Half the size after scaling, so the whole control is kept on screen: 100 units at scale
        // 1.5 reach 75 from the centre.
        const sky::Vec2 half = it.size * (0.5f * scale);
        const sky::Vec2 a = it.rt->anchorMin;
        it.rt->anchoredPosition = {ControlsLayout::KeepOnScreen(at.x, a.x, half.x, screen.canvas.x,
                                                                screen.safe.left, screen.safe.right),
                                   ControlsLayout::KeepOnScreen(at.y, a.y, half.y, screen.canvas.y,
                                                                screen.safe.bottom, screen.safe.top)};
    }
}

ControlPlace ControlsPlacement::PlaceOf(sky::Node* control, sky::Vec2 canvasCentre, float size,
                                        const Screen& screen) const {
    ControlPlace p;
    p.size = std::clamp(size, ControlsLayout::kMinSize, ControlsLayout::kMaxSize);
    const Item* it = Find(control);
    if (!it) return p;
    const sky::Vec2 a = it->rt->anchorMin;
    // The inset shift is taken off because Apply adds it again. With a canvas 1280 wide, anchor 1,
    // a right inset of 40 and a centre at 1100, this stores 1100 - 1280 + 40 = -140, and Apply
    // gets back to -180.
    p.position = sky::Vec2{canvasCentre.x - a.x * screen.canvas.x, canvasCentre.y - a.y * screen.canvas.y} -
                 SafeShift(*it, screen);
    return p;
}
