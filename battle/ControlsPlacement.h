// Puts the fight overlay's thumb-sized parts where they belong on the screen in hand: the
// on-screen controls where the player laid them out (ControlsLayout), at the size setting but
// never smaller than a thumb, and every part anchored to an edge kept clear of the screen's
// notches (Display::SafeArea). The controls layout editor places its controls with it too, so
// what the player lays out is what the fight shows.
#pragma once
#include <string>
#include <vector>

#include "foundation/ControlsLayout.h"
#include "platform/Display.h"
#include "platform/UI.h"

class ControlsPlacement {
public:
    enum class Kind {
        Control, // moved and sized by the player's layout, never under a thumb
        Button,  // a fixed button: grown to a thumb where it is smaller
        Panel,   // a gauge or a label: only kept clear of the notches
    };
    // Remembers a node's place in its layout as its default. Nodes without a RectTransform are skipped.
    void Add(sky::Node* node, Kind kind);
    // Every child of `parent` as a control.
    void AddControls(sky::Node* parent);

    struct Screen {
        int sizePercent = 100;
        ControlsLayout::Places layout;
        sky::Display::Insets safe;
        float thumb = sky::Display::kThumbPoints;
        sky::Vec2 canvas{sky::Renderer::kWidth, sky::Renderer::kHeight};
    };
    // The screen in use: the settings, the stored layout, the backend's insets and thumb.
    static Screen Current();
    void Apply(const Screen& screen);

    // The offset stored for a control whose centre is at `canvasCentre` on this screen (the editor
    // keeps what the player dragged), and the size factor within the layout's limits.
    ControlPlace PlaceOf(sky::Node* control, sky::Vec2 canvasCentre, float size, const Screen& screen) const;
    // A control's side at scale 1 (its smaller one), canvas units.
    float SideOf(sky::Node* control) const;

private:
    struct Item {
        sky::Node* node;
        sky::RectTransform* rt;
        Kind kind;
        sky::Vec2 position, size; // as the layout has them
    };
    const Item* Find(sky::Node* n) const;
    static sky::Vec2 SafeShift(const Item& it, const Screen& screen);
    std::vector<Item> items_;
};
