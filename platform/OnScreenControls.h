// On-screen controls: UI widgets that feed Input under the source "touch". The mouse drives them
// exactly like a finger. Both draw themselves on their canvas.
#pragma once
#include <string>

#include "platform/UI.h"

namespace sky {

// A movement stick: the knob follows the pointer within `radius` canvas units of the rectangle's
// centre and sets "Horizontal" / "Vertical" to the knob offset divided by the radius; it recentres
// (both axes 0) on release or when disabled.
class OnScreenStick : public PointerHandler, public CanvasDrawable {
public:
    float radius = 90;
    void Reflect(Fields& f) override;
    void OnPointerDown(int pointerId, Vec2 canvasPos) override;
    void OnDrag(int pointerId, Vec2 canvasPos) override;
    void OnPointerUp(int pointerId, Vec2 canvasPos) override;
    void Update() override;
    void OnDisable() override;
    void DrawOnCanvas(Renderer& r, const UIFrame& frame, float alpha) override;
    Vec2 knob() const { return knob_; } // offset of the knob from the centre, canvas units
    bool held() const { return pointer_ >= 0; }

private:
    void Follow(Vec2 canvasPos);
    void Release();
    int pointer_ = -1;
    Vec2 knob_{};
};

// A round button holding the virtual button `button` while pressed. It lights up whenever that
// button is held by any source (keyboard and gamepad too), so the player sees what fired.
class OnScreenButton : public PointerHandler, public CanvasDrawable {
public:
    std::string button; // "ATK", ...
    std::string label;  // caption; empty = the button's name
    Color tint{0.15f, 0.55f, 1.0f, 1};
    void Reflect(Fields& f) override;
    void OnPointerDown(int pointerId, Vec2 canvasPos) override;
    void OnPointerUp(int pointerId, Vec2 canvasPos) override;
    void Update() override;
    void OnDisable() override;
    void DrawOnCanvas(Renderer& r, const UIFrame& frame, float alpha) override;
    bool held() const { return pointer_ >= 0; }

private:
    int pointer_ = -1;
};

} // namespace sky
