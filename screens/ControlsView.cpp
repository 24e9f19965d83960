/*
 * Rebinds fight actions by waiting for one input at a time. A tap on a row enters Wait, Update
 * polls for a press on later frames, and Take hands it to the binding table, saves on success and
 * redraws the captions. A non-empty waitingAction is the waiting state, and menu navigation is
 * paused for as long as it lasts, so the ways out of a wait go through StopWaiting.
 */
#include "screens/ControlsView.h"

#include "platform/Assets.h"
#include "platform/Bindings.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "screens/BaseDialog.h"
#include "screens/ScreenFlow.h"
#include "screens/ViewManager.h"

using namespace ScreenFlow;

namespace {
// Indexed by the same row as KeyActions(), so the order must match and every action needs a name
// here.
const char* const kNames[] = {"FLY UP",       "FLY DOWN", "FLY LEFT", "FLY RIGHT", "ATTACK",
                              "ENERGY BLAST", "TELEPORT", "BLOCK",    "CHARGE",    "SCREEN TAP"};

// Finds RowN, then the button inside it, then that button's Caption; a missing step gives null.
// Row 2 with "BtnPad" looks under "Row2".
sky::Text* Caption(sky::Node* root, int row, const char* btn) {
    sky::Node* r = FindChildDeep(root, "Row" + std::to_string(row));
    sky::Node* b = r ? FindChildDeep(r, btn) : nullptr;
    sky::Node* c = b ? FindChildDeep(b, "Caption") : nullptr;
    return c ? c->GetComponent<sky::Text>() : nullptr;
}
} // namespace

void ControlsView::Setup(ViewParamsPtr) {
    StopWaiting();
    Show();
    Status("Choose a key or pad button to change it.");
}

void ControlsView::WalkedIn() {
    FadeOut();
}

void ControlsView::WalkedOut() {
    StopWaiting();
}

// An action with an empty pad binding keeps the pad caption it already has; Wait refuses to rebind
// it for the same reason.
void ControlsView::Show() {
    const auto& actions = sky::Bindings::KeyActions();
    for (int i = 0; i < static_cast<int>(actions.size()); ++i) {
        SetText(Caption(node(), i, "BtnKey"), sky::Bindings::KeyLabel(sky::Bindings::Key(actions[i])));
        std::string pad = sky::Bindings::Pad(actions[i]);
        if (!pad.empty()) SetText(Caption(node(), i, "BtnPad"), sky::Bindings::PadLabel(pad));
    }
}

void ControlsView::Status(const std::string& s) {
    sky::Node* n = FindChildDeep(node(), "Status");
    SetText(n ? n->GetComponent<sky::Text>() : nullptr, s);
}

void ControlsView::Wait(int row, bool pad) {
    const auto& actions = sky::Bindings::KeyActions();
    if (row < 0 || row >= static_cast<int>(actions.size())) return;
    if (pad && sky::Bindings::Pad(actions[row]).empty()) return;
    Sound(MenuSoundIndex::CLICK);
    waitingAction = actions[row];
    waitingPad = pad;
    // Update ignores this frame, so the press that chose the row is not taken as the new binding:
    // a wait begun in frame 100 reads input from frame 101.
    waitFrame_ = sky::Time().frameCount;
    // The keys that move the focus and press buttons are keys to bind now.
    sky::UI::PauseNavigation(true);
    SetText(Caption(node(), row, pad ? "BtnPad" : "BtnKey"), "...");
    Status(std::string(pad ? "Press a pad button for " : "Press a key for ") + kNames[row] +
           " (Escape cancels)");
}

void ControlsView::StopWaiting() {
    waitingAction.clear();
    sky::UI::PauseNavigation(false);
}

// Copies the action first because StopWaiting clears it. Show runs even when the binding is
// refused, to replace the "..." caption with the binding still in force.
void ControlsView::Take(const std::string& name) {
    std::string action = waitingAction;
    bool pad = waitingPad;
    auto r = pad ? sky::Bindings::SetPad(action, name) : sky::Bindings::SetKey(action, name);
    StopWaiting();
    Show();
    if (!r.ok()) {
        Status(r.error() + ": nothing changed");
        return;
    }
    sky::Bindings::Save();
    Status(action + " is now " + (pad ? sky::Bindings::PadLabel(name) : sky::Bindings::KeyLabel(name)));
}

void ControlsView::Update() {
    if (waitingAction.empty() || sky::Time().frameCount <= waitFrame_) return;
    std::string name = waitingPad ? sky::Input::PressedPad() : sky::Input::PressedKey();
    // Escape and Backspace are never bound here; cancelling is left to OnBackKey.
    if (name.empty() || name == "Escape" || name == "Backspace") return;
    Take(name);
}

bool ControlsView::OnBackKey() {
    if (waitingAction.empty()) return View::OnBackKey();
    // B is the pad's back button and a button to bind: while waiting for a pad button it binds.
    if (waitingPad && sky::Input::PressedPad() == "b") {
        Take("b");
        return true;
    }
    StopWaiting();
    Show();
    Status("Nothing changed.");
    return true;
}

void ControlsView::OnKey(int row) {
    Wait(row, false);
}
void ControlsView::OnPad(int row) {
    Wait(row, true);
}

// Ends a pending wait first, so the next press cannot change the defaults just restored.
void ControlsView::OnReset() {
    Sound(MenuSoundIndex::CLICK);
    StopWaiting();
    sky::Bindings::ResetToDefaults();
    sky::Bindings::Save();
    Show();
    Status("Default keys and buttons restored.");
}

void ControlsView::OnBack() {
    Sound(MenuSoundIndex::BACK);
    StopWaiting();
    FadeThen([] { ViewManager::SwitchPrevious(); });
}

void ControlsView::BindHandlers(HandlerTable& t) {
    t.Add("OnKey", this, &ControlsView::OnKey);
    t.Add("OnPad", this, &ControlsView::OnPad);
    t.Add("OnReset", this, &ControlsView::OnReset);
    t.Add("OnBack", this, &ControlsView::OnBack);
}

SKY_REGISTER_COMPONENT(ControlsView);
