/*
 * Lets the player drag, resize and fade copies of the fight's controls. Awake builds the copies
 * from the fight overlay's own layout and gives each one a grip; Setup then loads the saved
 * places. Those places, keyed by control name in places_, are the working copy: the grips and size
 * buttons change it, Place draws from it and Save writes it out. Opacity lives in PlayerOptions
 * instead and is read back whenever it is shown.
 */
#include "screens/ControlsLayoutView.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "foundation/PlayerOptions.h"
#include "platform/Assets.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/Renderer.h"
#include "screens/BaseDialog.h"
#include "screens/ScreenFlow.h"
#include "screens/ViewManager.h"

using namespace ScreenFlow;

namespace {

constexpr float kStillAspect =
    16.0f / 9; // the still is a 16:9 picture: wider screens crop its sky and ground

sky::Text* TextIn(sky::Node* root, const char* name) {
    sky::Node* n = FindChildDeep(root, name);
    return n ? n->GetComponent<sky::Text>() : nullptr;
}

// The fight overlay's own controls, as its layout has them: the editor shows the same.
const nlohmann::json* FightControls(const nlohmann::json& overlay) {
    // The result points into the overlay passed in, so the caller must keep that document alive
    // while using it.
    auto children = overlay.find("children");
    if (children == overlay.end() || !children->is_array()) return nullptr;
    for (const auto& ch : *children)
        if (ch.is_object() && ch.value("name", "") == "Controls") return &ch;
    return nullptr;
}

} // namespace

void ControlsLayoutView::Awake() {
    View::Awake();
    controls_ = FindChildDeep(node(), "Controls");
    still_ = FindChildDeep(node(), "Still");
    selection_ = FindChildDeep(node(), "Selection");
    name_ = TextIn(node(), "SelectedName");
    size_ = TextIn(node(), "SizeValue");
    opacity_ = TextIn(node(), "OpacityValue");
    if (controls_) {
        group_ = controls_->GetComponent<sky::CanvasGroup>();
        // One group over all the controls lets Place fade them together with a single alpha.
        if (!group_) group_ = controls_->AddComponent<sky::CanvasGroup>();
    }
    BuildControls();
}

void ControlsLayoutView::BuildControls() {
    if (!controls_) return;
    auto overlay = sky::Assets::LoadJson("UI/InGameGUI");
    const nlohmann::json* list = overlay.ok() ? FightControls(*overlay.value()) : nullptr;
    if (!list) {
        sky::Log::Error("the controls layout has no controls to show: " +
                        (overlay.ok() ? std::string("UI/InGameGUI has no Controls") : overlay.error()));
        return;
    }
    auto children = list->find("children");
    if (children == list->end() || !children->is_array()) return;
    for (const auto& ch : *children) {
        auto made = sky::Assets::InstantiateJson(ch, "UI/InGameGUI", controls_);
        if (!made.ok()) {
            sky::Log::Error(made.error());
            // A control that fails to build is logged and skipped, so the others can still be laid
            // out.
            continue;
        }
        sky::Node* grip = made.value()->CreateChild("Grip");
        auto* rt = grip->AddComponent<sky::RectTransform>();
        // Anchors from 0 to 1 with no extra size stretch the grip over the whole control, so it
        // keeps covering it when the control is resized.
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        // Without the view the grip ignores presses and drags.
        grip->AddComponent<ControlGrip>()->view = this;
        placement_.Add(made.value(), ControlsPlacement::Kind::Control);
    }
    // Something is selected from the start, so the size buttons have a target before the first
    // touch.
    if (!controls_->children().empty()) selected_ = controls_->children().front();
}

void ControlsLayoutView::Setup(ViewParamsPtr) {
    places_ = ControlsLayout::Load();
    Place();
    ShowValues();
}

void ControlsLayoutView::WalkedIn() {
    FadeOut();
}

void ControlsLayoutView::Update() {
    // Placing again every frame keeps the still, the controls and the frame right when the window
    // changes shape, and picks up opacity changes.
    Place();
}

sky::Node* ControlsLayoutView::ControlNamed(const std::string& name) const {
    if (!controls_) return nullptr;
    for (sky::Node* ch : controls_->children())
        if (ch->name() == name) return ch;
    return nullptr;
}

// The still covers the canvas whatever its shape; the controls stand where the fight puts them.
void ControlsLayoutView::Place() {
    if (still_)
        if (auto* rt = still_->GetComponent<sky::RectTransform>()) {
            // Fills the canvas by its tighter side. A 2400 by 1080 canvas (ratio 2.22) gets a
            // still of 2400 by 1350, losing height; a 1024 by 768 one (1.33) gets about 1365 by
            // 768, losing width.
            const float w = sky::Renderer::Width(), h = sky::Renderer::Height();
            rt->sizeDelta =
                w / h > kStillAspect ? sky::Vec2{w, w / kStillAspect} : sky::Vec2{h * kStillAspect, h};
        }
    ControlsPlacement::Screen screen = ControlsPlacement::Current();
    // The screen is the current one, but its layout is replaced by the working copy, so a drag
    // shows before it is saved.
    screen.layout = places_;
    placement_.Apply(screen);
    if (group_) group_->alpha = static_cast<float>(PlayerOptions::ControlsOpacity()) / 100.0f;
    // A frame around the control the size buttons change.
    if (selection_ && selected_)
        if (auto* rt = selection_->GetComponent<sky::RectTransform>()) {
            // Measured after Apply, so the frame follows the control's new place. It stands 6
            // units out on each side: a control 100 wide gets a frame 112 wide.
            const sky::Rect b = sky::FrameOf(selected_).CanvasBounds();
            rt->anchorMin = rt->anchorMax = {0, 0};
            rt->pivot = {0, 0};
            rt->anchoredPosition = {b.x - 6, b.y - 6};
            rt->sizeDelta = {b.w + 12, b.h + 12};
        }
}

void ControlsLayoutView::ShowValues() {
    if (selected_) {
        auto it = places_.find(selected_->name());
        // A control with no stored place counts as size 1, shown as 100%.
        float own = it == places_.end() ? 1 : it->second.size;
        std::string shown = selected_->name();
        // The lambda takes an unsigned char because toupper is undefined for negative values.
        std::transform(shown.begin(), shown.end(), shown.begin(),
                       [](unsigned char c) { return std::toupper(c); });
        SetText(name_, shown);
        SetText(size_, "SIZE " + std::to_string(static_cast<int>(std::lround(own * 100))) + "%");
    }
    SetText(opacity_, "OPACITY " + std::to_string(PlayerOptions::ControlsOpacity()) + "%");
}

void ControlsLayoutView::Select(sky::Node* control) {
    selected_ = control;
    ShowValues();
}

// Moves a control but keeps its own size, as the whole entry is replaced. Nothing is saved here;
// the grip saves once when the pointer lifts, not on every drag step.
void ControlsLayoutView::MoveTo(sky::Node* control, sky::Vec2 canvasCentre) {
    auto it = places_.find(control->name());
    float own = it == places_.end() ? 1 : it->second.size;
    places_[control->name()] = placement_.PlaceOf(control, canvasCentre, own, ControlsPlacement::Current());
    Place();
}

void ControlsLayoutView::Save() {
    ControlsLayout::Save(places_);
}

void ControlsLayoutView::Resize(float by) {
    if (!selected_) return;
    Sound(MenuSoundIndex::CLICK);
    auto it = places_.find(selected_->name());
    // A control never moved or resized has no entry yet, so one is made from where it stands now,
    // at size 1. Resizing therefore records its position as well.
    ControlPlace p = it != places_.end()
                         ? it->second
                         : placement_.PlaceOf(selected_, sky::FrameOf(selected_).CanvasBounds().center(), 1,
                                              ControlsPlacement::Current());
    // Rounding to tenths before the clamp keeps repeated steps from drifting: 1.0 plus 0.1 gives
    // 11 after scaling and rounding, stored as 1.1. The clamp then holds the result within the
    // layout's limits.
    p.size =
        std::clamp(std::round((p.size + by) * 10) / 10, ControlsLayout::kMinSize, ControlsLayout::kMaxSize);
    places_[selected_->name()] = p;
    Save();
    Place();
    ShowValues();
}

void ControlsLayoutView::OnSmaller() {
    Resize(-kSizeStep);
}
void ControlsLayoutView::OnBigger() {
    Resize(kSizeStep);
}
void ControlsLayoutView::OnFainter() {
    Sound(MenuSoundIndex::CLICK);
    PlayerOptions::SetControlsOpacity(PlayerOptions::ControlsOpacity() - kOpacityStep);
    // The caption reads the option back rather than the number asked for. The controls themselves
    // change at the next Place, in Update.
    ShowValues();
}
void ControlsLayoutView::OnStronger() {
    Sound(MenuSoundIndex::CLICK);
    PlayerOptions::SetControlsOpacity(PlayerOptions::ControlsOpacity() + kOpacityStep);
    ShowValues();
}

void ControlsLayoutView::OnReset() {
    Sound(MenuSoundIndex::CLICK);
    // The working copy must be emptied along with the stored one, or the next Save, such as the
    // one in OnDone, would write the old places back.
    places_.clear();
    ControlsLayout::Reset();
    PlayerOptions::SetControlsOpacity(80);
    // The overall size is reset too, although the size buttons here change only a single control's
    // own size.
    PlayerOptions::SetControlsSize(100);
    Place();
    ShowValues();
}

void ControlsLayoutView::OnDone() {
    Sound(MenuSoundIndex::BACK);
    Save();
    FadeThen([] { ViewManager::SwitchPrevious(); });
}

void ControlsLayoutView::BindHandlers(HandlerTable& t) {
    t.Add("OnSmaller", this, &ControlsLayoutView::OnSmaller);
    t.Add("OnBigger", this, &ControlsLayoutView::OnBigger);
    t.Add("OnFainter", this, &ControlsLayoutView::OnFainter);
    t.Add("OnStronger", this, &ControlsLayoutView::OnStronger);
    t.Add("OnReset", this, &ControlsLayoutView::OnReset);
    // The layout's back handler is OnDone, so leaving that way saves as well.
    t.Add("OnBack", this, &ControlsLayoutView::OnDone);
}

// ---- grip ----

void ControlGrip::OnPointerDown(int pointerId, sky::Vec2 canvasPos) {
    sky::Node* control = node()->parent();
    // The first pointer owns the grip until it lifts; a second finger on the same control is
    // ignored.
    if (!view || !control || pointer_ >= 0) return;
    pointer_ = pointerId;
    // Remembers where the control was gripped so it does not jump to the pointer. With the centre
    // at (300, 200) and a press at (310, 190), grab_ is (-10, 10); dragging to (400, 250) puts the
    // centre at (390, 260).
    grab_ = sky::FrameOf(control).CanvasBounds().center() - canvasPos;
    view->Select(control);
}

void ControlGrip::OnDrag(int pointerId, sky::Vec2 canvasPos) {
    if (pointerId != pointer_ || !view) return;
    view->MoveTo(node()->parent(), canvasPos + grab_);
}

void ControlGrip::OnPointerUp(int pointerId, sky::Vec2) {
    if (pointerId != pointer_) return;
    // Frees the grip for the next press, whichever pointer makes it.
    pointer_ = -1;
    if (view) view->Save();
}

SKY_REGISTER_COMPONENT(ControlsLayoutView);
SKY_REGISTER_COMPONENT(ControlGrip);
