// Settings > CONTROLS LAYOUT: the fight's on-screen controls over a still of a fight, to be laid
// out by touch or mouse. Dragging a control moves it; the one touched last is the one the size
// buttons change; the opacity buttons change them all; RESET puts everything back as the game
// lays it out. Every change is saved at once with the settings (ControlsLayout, PlayerOptions),
// and the fight places its controls the same way (ControlsPlacement), so what is laid out here
// is what the fight shows, on this screen's shape and clear of its notches.
#pragma once
#include <string>

#include "battle/ControlsPlacement.h"
#include "platform/UI.h"
#include "screens/View.h"

class ControlsLayoutView : public View {
public:
    static constexpr float kSizeStep = 0.1f;
    static constexpr int kOpacityStep = 10;

    void Awake() override;
    void Setup(ViewParamsPtr viewParams) override;
    void WalkedIn() override;
    void Update() override;
    void BindHandlers(HandlerTable& t) override;

    void OnSmaller();
    void OnBigger();
    void OnFainter();
    void OnStronger();
    void OnReset();
    void OnDone();

    // What the drag handles on the controls call.
    void Select(sky::Node* control);
    void MoveTo(sky::Node* control, sky::Vec2 canvasCentre);
    void Save();
    sky::Node* selected() const { return selected_; }
    sky::Node* ControlNamed(const std::string& name) const;

private:
    void BuildControls();
    void Resize(float by);
    void Place();
    void ShowValues();
    sky::Node* controls_ = nullptr;
    sky::Node* still_ = nullptr;
    sky::Node* selection_ = nullptr;
    sky::Node* selected_ = nullptr;
    sky::Text* name_ = nullptr;
    sky::Text* size_ = nullptr;
    sky::Text* opacity_ = nullptr;
    sky::CanvasGroup* group_ = nullptr;
    ControlsPlacement placement_;
    ControlsLayout::Places places_;
};

// The grip laid over each control in the editor: it takes the control's presses (the control
// under it never fires) and drags the control.
class ControlGrip : public sky::PointerHandler {
public:
    ControlsLayoutView* view = nullptr;
    void OnPointerDown(int pointerId, sky::Vec2 canvasPos) override;
    void OnDrag(int pointerId, sky::Vec2 canvasPos) override;
    void OnPointerUp(int pointerId, sky::Vec2 canvasPos) override;

private:
    int pointer_ = -1;
    sky::Vec2 grab_{}; // from the pointer to the control's centre
};
