/*
 * Rebinds keys and pad buttons through two states: waitingAction is empty when idle and names the
 * action while a press is awaited. Wait enters that state from a row's button, Update or OnBackKey
 * hands the press to Take, and Take tries to store it, goes back to idle and redraws. Menu
 * navigation is paused during the wait, so the ways out go through StopWaiting. Show refills the
 * captions from the binding table.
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
constexpr int kRows = 10; // the rows of the layout, one per action of a player
// Indexed by row like sky::Bindings::KeyActions, so the two must keep the same order or the prompt
// names the wrong action.
const char* const kNames[] = {"FLY UP",       "FLY DOWN", "FLY LEFT", "FLY RIGHT", "ATTACK",
                              "ENERGY BLAST", "TELEPORT", "BLOCK",    "CHARGE",    "SCREEN TAP"};

// Searches the row first, then the button, then its caption, because every row uses the same
// button and caption names. Gives null if a step finds nothing.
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
    // Leaving during a wait must resume navigation, or the next screen would start with it paused.
    StopWaiting();
}

std::string ControlsView::PadAction(int row) const {
    const auto& actions = sky::Bindings::KeyActions();
    // A row outside the layout or past the end of the action table gives an empty name, which
    // callers treat as no action.
    return row >= 0 && row < kRows && row < static_cast<int>(actions.size()) ? actions[size_t(row)] : "";
}

std::string ControlsView::KeyAction(int row) const {
    std::string action = PadAction(row);
    if (player == 0 || action.empty()) return action;
    // Player 2's actions are player 1's with "P2_" before them, in the same order.
    for (const std::string& a : sky::Bindings::KeyActions())
        if (a == "P2_" + action) return a;
    // With no player 2 counterpart the empty name makes Wait ignore the row and Show leave its key
    // caption as it was.
    return "";
}

void ControlsView::Show() {
    for (int i = 0; i < kRows; ++i) {
        // The pad side uses the plain action for both players; only the key side depends on who is
        // shown.
        const std::string key = KeyAction(i), pad = sky::Bindings::Pad(PadAction(i));
        if (!key.empty())
            SetText(Caption(node(), i, "BtnKey"), sky::Bindings::KeyLabel(sky::Bindings::Key(key)));
        if (!pad.empty()) SetText(Caption(node(), i, "BtnPad"), sky::Bindings::PadLabel(pad));
    }
    sky::Node* title = FindChildDeep(node(), "Title");
    SetText(title ? title->GetComponent<sky::Text>() : nullptr,
            player == 0 ? "CONTROLS: PLAYER 1" : "CONTROLS: PLAYER 2");
    if (sky::Node* b = FindChildDeep(node(), "BtnPlayer"))
        if (sky::Node* c = FindChildDeep(b, "Caption"))
            SetText(c->GetComponent<sky::Text>(), player == 0 ? "PLAYER 2 KEYS" : "PLAYER 1 KEYS");
    if (sky::Node* b = FindChildDeep(node(), "BtnPads"))
        if (sky::Node* c = FindChildDeep(b, "Caption"))
            SetText(c->GetComponent<sky::Text>(),
                    sky::Bindings::FirstPadPlayer() == 1 ? "FIRST PAD: PLAYER 1" : "FIRST PAD: PLAYER 2");
}

void ControlsView::Status(const std::string& s) {
    sky::Node* n = FindChildDeep(node(), "Status");
    SetText(n ? n->GetComponent<sky::Text>() : nullptr, s);
}

void ControlsView::Wait(int row, bool pad) {
    const std::string action = pad ? PadAction(row) : KeyAction(row);
    // These checks come before any state changes, so a row that cannot be bound never pauses
    // navigation.
    if (action.empty()) return;
    if (pad && sky::Bindings::Pad(action).empty()) return;
    Sound(MenuSoundIndex::CLICK);
    waitingAction = action;
    waitingPad = pad;
    // The press that chose the row must not become its binding. If the row is chosen in frame 500,
    // Update ignores that frame and reads presses from 501 on.
    waitFrame_ = sky::Time().frameCount;
    // The keys that move the focus and press buttons are keys to bind now.
    sky::UI::PauseNavigation(true);
    SetText(Caption(node(), row, pad ? "BtnPad" : "BtnKey"), "...");
    // A non-empty action means row is between 0 and 9, so kNames can be indexed here.
    Status(std::string(pad ? "Press a pad button for " : "Press a key for ") +
           (player == 0 ? "" : "player 2's ") + kNames[row] +
           (pad && player == 1 ? " (both pads use it; Escape cancels)" : " (Escape cancels)"));
}

void ControlsView::StopWaiting() {
    waitingAction.clear();
    sky::UI::PauseNavigation(false);
}

void ControlsView::Take(const std::string& name) {
    // Copied because StopWaiting clears waitingAction, and the status line still needs the name.
    std::string action = waitingAction;
    bool pad = waitingPad;
    auto r = pad ? sky::Bindings::SetPad(action, name) : sky::Bindings::SetKey(action, name);
    StopWaiting();
    Show();
    // On a refusal Show has already put the old caption back in place of the dots, and nothing is
    // saved.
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
    // Escape and Backspace are passed over, so they cannot be bound on this screen.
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
    // Replaces the dots with the binding that was there before.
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

void ControlsView::OnReset() {
    Sound(MenuSoundIndex::CLICK);
    // Ends a pending wait first, or the next press would still rebind an action over the restored
    // defaults.
    StopWaiting();
    sky::Bindings::ResetToDefaults();
    sky::Bindings::Save();
    Show();
    Status("Default keys and buttons restored.");
}

void ControlsView::OnPlayer() {
    Sound(MenuSoundIndex::CLICK);
    // The awaited action belongs to the player shown until now, so the wait is dropped before the
    // switch.
    StopWaiting();
    // Flips between 0 and 1.
    player = 1 - player;
    Show();
    Status(player == 0 ? "Player 1's keys. Choose a key or pad button to change it."
                       : "Player 2's keys, for two people on one keyboard. Both pads use the same buttons.");
}

void ControlsView::OnPads() {
    Sound(MenuSoundIndex::CLICK);
    StopWaiting();
    // Swaps 1 and 2. The status below asks the table again, so it describes the setting as stored.
    sky::Bindings::SetFirstPadPlayer(sky::Bindings::FirstPadPlayer() == 1 ? 2 : 1);
    sky::Bindings::Save();
    Show();
    Status(sky::Bindings::FirstPadPlayer() == 1
               ? "The first pad plays for player 1, the second for player 2."
               : "The first pad plays for player 2, the second for player 1.");
}

void ControlsView::OnBack() {
    Sound(MenuSoundIndex::BACK);
    // Navigation resumes before the fade starts rather than when the view has gone.
    StopWaiting();
    FadeThen([] { ViewManager::SwitchPrevious(); });
}

void ControlsView::BindHandlers(HandlerTable& t) {
    // OnKey and OnPad take a row number; the other handlers take nothing.
    t.Add("OnKey", this, &ControlsView::OnKey);
    t.Add("OnPad", this, &ControlsView::OnPad);
    t.Add("OnReset", this, &ControlsView::OnReset);
    t.Add("OnBack", this, &ControlsView::OnBack);
    t.Add("OnPlayer", this, &ControlsView::OnPlayer);
    t.Add("OnPads", this, &ControlsView::OnPads);
}

SKY_REGISTER_COMPONENT(ControlsView);
