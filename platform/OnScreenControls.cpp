/*
 * Turns presses and drags on two canvas widgets into axis and button values in Input, under one
 * shared source name, and draws both widgets. A press stores its pointer id, which marks the
 * widget as held until that pointer lifts or the widget is disabled. While held, Update sends the
 * value again on each call; letting go writes the zero or the up state once. Drawing only reads
 * this state.
 */
#include "platform/OnScreenControls.h"

#include <algorithm>

#include "platform/Assets.h"
#include "platform/Bindings.h"
#include "platform/Fields.h"
#include "platform/Haptics.h"
#include "platform/Input.h"
#include "platform/UIInternal.h"

namespace sky {

using namespace uidetail;

namespace {
constexpr const char* kSource = "touch";

Rect Around(Vec2 c, float radius) {
    return {c.x - radius, c.y - radius, radius * 2, radius * 2};
}
} // namespace

// ---- stick ----

void OnScreenStick::Reflect(Fields& f) {
    f("radius", radius);
}

// Limits the offset to a circle, not a square. With radius 90, a pointer 45 units right of the
// centre gives axis 0.5, and one 120 units right is pulled back to 90 and gives 1.
void OnScreenStick::Follow(Vec2 canvasPos) {
    UIFrame f = FrameOf(node());
    // The knob offset is measured in the stick's own frame, so a scaled stick still reaches 1.
    Vec2 off = f.FromCanvas(canvasPos) - f.local.center();
    float r = std::max(1.0f, radius);
    if (off.magnitude() > r) off = off.normalized() * r;
    knob_ = off;
    // Sends the axes at once instead of on the next frame. pointer_ must already be set, as Update
    // does nothing without it.
    Update();
}

void OnScreenStick::Release() {
    pointer_ = -1;
    knob_ = {};
    Input::SetAxis(kSource, "Horizontal", 0);
    Input::SetAxis(kSource, "Vertical", 0);
}

// A second finger takes the stick over: the first one's later drags and release no longer match
// pointer_ and are ignored.
void OnScreenStick::OnPointerDown(int pointerId, Vec2 canvasPos) {
    pointer_ = pointerId;
    Follow(canvasPos);
}

void OnScreenStick::OnDrag(int pointerId, Vec2 canvasPos) {
    if (pointerId == pointer_) Follow(canvasPos);
}

void OnScreenStick::OnPointerUp(int pointerId, Vec2) {
    if (pointerId == pointer_) Release();
}

void OnScreenStick::Update() {
    if (pointer_ < 0) return;
    // The floor of 1 keeps the division valid when the radius field is zero or negative.
    float r = std::max(1.0f, radius);
    Input::SetAxis(kSource, "Horizontal", Clamp(knob_.x / r, -1, 1));
    Input::SetAxis(kSource, "Vertical", Clamp(knob_.y / r, -1, 1));
}

void OnScreenStick::OnDisable() {
    if (pointer_ >= 0) Release();
}

void OnScreenStick::DrawOnCanvas(Renderer& r, const UIFrame& frame, float alpha) {
    float sc = frame.Scale();
    Vec2 c = frame.local.center();
    float ring = std::max(1.0f, radius);
    FillConvex(r, frame, EllipsePoly(Around(c, ring), sc), Color(0.05f, 0.08f, 0.15f, 0.35f * alpha));
    Outline(r, frame, EllipsePoly(Around(c, ring), sc), 3, Color(1, 1, 1, (held() ? 0.7f : 0.45f) * alpha));
    Color knob = held() ? Color(0.55f, 0.8f, 1.0f, 0.9f * alpha) : Color(1, 1, 1, 0.6f * alpha);
    FillConvex(r, frame, EllipsePoly(Around(c + knob_, ring * 0.45f), sc), knob);
}

// ---- button ----

void OnScreenButton::Reflect(Fields& f) {
    f("button", button)("label", label)("tint", tint);
}

void OnScreenButton::OnPointerDown(int pointerId, Vec2) {
    pointer_ = pointerId;
    Input::SetButton(kSource, button, true);
    Haptics::Tick();
}

void OnScreenButton::OnPointerUp(int pointerId, Vec2) {
    if (pointerId != pointer_) return;
    pointer_ = -1;
    Input::SetButton(kSource, button, false);
}

// Repeating the press also restores the button after another widget with the same button name has
// let go of it.
void OnScreenButton::Update() {
    if (pointer_ >= 0) Input::SetButton(kSource, button, true);
}

// Once the id is cleared a later pointer-up no longer matches, so the button has to be let go
// here.
void OnScreenButton::OnDisable() {
    if (pointer_ < 0) return;
    pointer_ = -1;
    Input::SetButton(kSource, button, false);
}

void OnScreenButton::DrawOnCanvas(Renderer& r, const UIFrame& frame, float alpha) {
    Rect L = frame.local;
    float sc = frame.Scale();
    float rad = std::min(L.w, L.h) * 0.5f;
    if (rad <= 1) return;
    bool lit = held() || Input::GetButton(button);
    Vec2 c = L.center();
    Color body = lit ? tint.WithAlpha(0.9f * alpha) : Color(0.06f, 0.09f, 0.16f, 0.55f * alpha);
    FillConvex(r, frame, EllipsePoly(Around(c, rad), sc), body);
    Outline(r, frame, EllipsePoly(Around(c, rad), sc), 3,
            (lit ? Color::white() : tint).WithAlpha(0.85f * alpha));
    const std::string& caption = label.empty() ? button : label;
    // Long captions ("TELEPORT") shrink to fit inside the circle.
    float size = std::clamp(rad * 0.42f, 10.0f, 40.0f);
    float width = r.MeasureText(caption, size, true).x;
    // With rad 50 the size starts at 21 and the width limit is 80, so a caption measured at 100 is
    // drawn at 16.8. The result may fall below the clamp's minimum of 10.
    if (width > rad * 1.6f) size *= rad * 1.6f / width;
    // The key or pad button bound to it, under the caption, while a keyboard or a pad is in use;
    // under a finger or the mouse the caption alone.
    InputDevice device = Bindings::LastDevice();
    std::string hint = IsPointing(device) ? std::string() : Bindings::Prompt(button, device);
    Vec2 at = hint.empty() ? c : Vec2{c.x, c.y + rad * 0.12f};
    r.DrawTextRotated(caption, frame.ToScreen(at), size * sc, Color(1, 1, 1, alpha), frame.RotationDeg(),
                      HAlign::Center, VAlign::Middle, true);
    if (!hint.empty())
        r.DrawTextRotated(hint, frame.ToScreen({c.x, c.y - rad * 0.38f}),
                          std::clamp(rad * 0.3f, 12.0f, 24.0f) * sc, Color(1, 0.85f, 0.35f, 0.9f * alpha),
                          frame.RotationDeg(), HAlign::Center, VAlign::Middle, true);
}

SKY_REGISTER_COMPONENT(OnScreenStick);
SKY_REGISTER_COMPONENT(OnScreenButton);

} // namespace sky
