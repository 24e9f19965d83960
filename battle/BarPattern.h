// The high-contrast look of a HUD bar: a bright frame and dark notches across the filled part, so
// the amount left reads by shape as well as by colour. Drawn over the bar's own image.
#pragma once
#include "platform/Object.h"
#include "platform/UI.h"

class BarPattern : public sky::Component, public sky::CanvasDrawable {
public:
    static constexpr float kNotchEvery = 14; // canvas units between notches
    sky::Color ink{0.02f, 0.02f, 0.05f, 0.75f};
    sky::Color frame{1, 1, 1, 1};
    void DrawOnCanvas(sky::Renderer& r, const sky::UIFrame& f, float alpha) override;
};
