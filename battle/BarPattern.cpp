/*
 * Draws slanted notches over the filled part of a bar and an outline around its whole rectangle,
 * taking the fill from an Image on the same object, or a full bar if it has none.
 */
#include "battle/BarPattern.h"

#include "platform/Assets.h"

SKY_REGISTER_COMPONENT(BarPattern);

void BarPattern::DrawOnCanvas(sky::Renderer& r, const sky::UIFrame& f, float alpha) {
    const sky::Rect l = f.local;
    float fill = 1;
    bool fromRight = false;
    if (auto* img = GetComponent<sky::Image>()) {
        fill = img->fillAmount;
        fromRight = img->fillOrigin == 1;
    }
    const float filledW = l.w * fill;
    const float x0 = fromRight ? l.x + l.w - filledW : l.x;
    sky::Color ink_ = ink.WithAlpha(ink.a * alpha);
    // Starts one step in and stops a unit short, so no notch sits on either end: a filled width of
    // 42 gets notches at 14 and 28.
    for (float x = x0 + kNotchEvery; x < x0 + filledW - 1; x += kNotchEvery) {
        sky::Vec2 a = f.ToScreen({x, l.y}), b = f.ToScreen({x + l.h * 0.5f, l.y + l.h});
        r.DrawLine(a, b, 3, ink_);
    }
    sky::Vec2 c[4] = {f.ToScreen({l.x, l.y}), f.ToScreen({l.x + l.w, l.y}),
                      f.ToScreen({l.x + l.w, l.y + l.h}), f.ToScreen({l.x, l.y + l.h})};
    sky::Color fr = frame.WithAlpha(frame.a * alpha);
    for (int i = 0; i < 4; ++i)
        r.DrawLine(c[i], c[(i + 1) % 4], 2, fr);
}
