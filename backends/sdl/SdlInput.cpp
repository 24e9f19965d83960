#include "backends/sdl/SdlInput.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/Bindings.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/UI.h"

namespace sky {

namespace {

constexpr int kMousePointer = 0;
constexpr float kDeadZone = 0.25f;

// Canvas space is y up; SDL's logical coordinates are y down.
Vec2 LogicalToCanvas(float x, float y) {
    return {x, Renderer::Height() - y};
}

// Stick value with the dead zone removed and the rest rescaled to reach 1 at full tilt.
float Shape(Sint16 raw) {
    float v = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
    float m = std::fabs(v);
    if (m < kDeadZone) return 0;
    return std::copysign((m - kDeadZone) / (1 - kDeadZone), v);
}

float Pick(float a, float b) {
    return std::fabs(b) > std::fabs(a) ? b : a;
}

} // namespace

SdlInput::~SdlInput() {
    CloseControllers();
}

void SdlInput::CloseControllers() {
    for (auto& [id, pad] : pads_)
        SDL_GameControllerClose(pad);
    pads_.clear();
}

void SdlInput::OpenPresentControllers() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) Open(i);
}

void SdlInput::Open(int deviceIndex) {
    if (pads_.count(SDL_JoystickGetDeviceInstanceID(deviceIndex))) return; // already open
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log::Warning(std::string("cannot open game controller: ") + SDL_GetError());
        return;
    }
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (pads_.count(id)) {
        SDL_GameControllerClose(pad);
        return;
    }
    pads_[id] = pad;
    const char* name = SDL_GameControllerName(pad);
    Log::Info(std::string("game controller connected: ") + (name ? name : "unknown"));
}

Vec2 SdlInput::FingerToCanvas(float nx, float ny) const {
    // With a logical size set, SDL's renderer has already mapped finger positions to 0..1 of the
    // picture (not of the window), so bars, if any, need no undoing here.
    return LogicalToCanvas(nx * Renderer::Width(), ny * Renderer::Height());
}

int SdlInput::PointerFor(SDL_FingerID f, bool create) {
    if (auto it = fingers_.find(f); it != fingers_.end()) return it->second;
    if (!create) return -1;
    auto taken = [&](int id) {
        return std::any_of(fingers_.begin(), fingers_.end(), [id](auto& kv) { return kv.second == id; });
    };
    int id = 1; // 0 is the mouse
    while (taken(id))
        ++id;
    fingers_[f] = id;
    return id;
}

void SdlInput::Down(int pointer, Vec2 canvas) {
    pointersDown_[pointer] = canvas;
    if (!UI::PointerDown(pointer, canvas)) {
        Input::Tap();
        screenHolds_.insert(pointer); // a press on the screen itself, held until released
    }
}

void SdlInput::ReleasePointers() {
    auto down = pointersDown_;
    for (auto& [p, pos] : down)
        UI::PointerUp(p, pos);
    pointersDown_.clear();
    screenHolds_.clear();
    fingers_.clear();
}

bool SdlInput::Handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT:
        return HandleKeyboard(e);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONUP:
        return HandleMouse(e);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        return HandleFinger(e);
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERAXISMOTION:
        return HandlePad(e);
    default:
        return false;
    }
}

// A key goes to the focused text field when there is one; otherwise it is the back key or a
// press the controls screen may capture. Held keys reach Input in Publish.
bool SdlInput::HandleKeyboard(const SDL_Event& e) {
    if (e.type == SDL_TEXTINPUT) {
        if (UI::FocusedTextInput()) UI::TextEntered(e.text.text);
        return true;
    }
    SDL_Keycode k = e.key.keysym.sym;
    if (UI::FocusedTextInput()) {
        if (k == SDLK_BACKSPACE)
            UI::TextBackspace();
        else if (k == SDLK_RETURN || k == SDLK_KP_ENTER)
            UI::TextSubmit();
        else if (k == SDLK_ESCAPE)
            UI::Focus(nullptr);
        return true;
    }
    Bindings::SetLastDevice(InputDevice::Keyboard);
    if (!e.key.repeat && (k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK)) Input::PressBack();
    if (!e.key.repeat) {
        keysDown_.insert(e.key.keysym.scancode);
        if (const char* name = SDL_GetScancodeName(e.key.keysym.scancode); name && *name)
            Input::NotePressed(name, false);
    }
    return true;
}

// The left mouse button is a pointer like a finger; the mouse events SDL makes from touches are
// left to the finger events.
bool SdlInput::HandleMouse(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
        Bindings::SetLastDevice(InputDevice::Pointer);
        Down(kMousePointer, LogicalToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        return true;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !pointersDown_.count(kMousePointer)) return false;
        pointersDown_[kMousePointer] =
            LogicalToCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        UI::PointerMove(kMousePointer, pointersDown_[kMousePointer]);
        return true;
    default: // SDL_MOUSEBUTTONUP
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
        screenHolds_.erase(kMousePointer);
        if (pointersDown_.erase(kMousePointer))
            UI::PointerUp(kMousePointer,
                          LogicalToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        return true;
    }
}

bool SdlInput::HandleFinger(const SDL_Event& e) {
    if (e.type == SDL_FINGERDOWN) {
        Bindings::SetLastDevice(InputDevice::Touch);
        int p = PointerFor(e.tfinger.fingerId, true);
        Down(p, FingerToCanvas(e.tfinger.x, e.tfinger.y));
        return true;
    }
    int p = PointerFor(e.tfinger.fingerId, false);
    if (p < 0) return true;
    if (e.type == SDL_FINGERMOTION) {
        pointersDown_[p] = FingerToCanvas(e.tfinger.x, e.tfinger.y);
        UI::PointerMove(p, pointersDown_[p]);
        return true;
    }
    fingers_.erase(e.tfinger.fingerId);
    pointersDown_.erase(p);
    screenHolds_.erase(p);
    UI::PointerUp(p, FingerToCanvas(e.tfinger.x, e.tfinger.y));
    return true;
}

// Pads coming and going, and presses the controls screen may capture; held buttons and sticks
// reach Input in Publish.
bool SdlInput::HandlePad(const SDL_Event& e) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        Open(e.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = pads_.find(e.cdevice.which);
        if (it != pads_.end()) {
            SDL_GameControllerClose(it->second);
            pads_.erase(it);
            Log::Info("game controller disconnected");
        }
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN: {
        Bindings::SetLastDevice(InputDevice::Gamepad);
        padDown_.insert(e.cbutton.button);
        // Back goes back everywhere; Start only pauses a fight (the "PAUSE" button); B closes
        // menus and dialogs ("UI_BACK") but is a fight action too, so it is not the back key.
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK) Input::PressBack();
        const char* name =
            SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
        if (name) Input::NotePressed(name, true);
        return true;
    }
    default: // SDL_CONTROLLERAXISMOTION
        // A trigger pulled past half way counts as a press of it (for binding).
        if ((e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ||
             e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) &&
            e.caxis.value > 16000) {
            Bindings::SetLastDevice(InputDevice::Gamepad);
            Input::NotePressed(
                e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? "lefttrigger" : "righttrigger", true);
        } else if (std::abs(e.caxis.value) > 20000) {
            Bindings::SetLastDevice(InputDevice::Gamepad);
        }
        return false;
    }
}

void SdlInput::Publish() {
    bool typing = UI::FocusedTextInput() != nullptr;
    if (typing != textActive_) {
        if (typing)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
        textActive_ = typing;
    }

    const bool split = Bindings::TwoPlayers();
    PublishKeyboard(typing, split);
    PublishPads(split);
    keysDown_.clear();
    padDown_.clear();
}

void SdlInput::PublishKeyboard(bool typing, bool split) {
    // Keyboard, through the bindings in effect. While a text field has focus the letters type
    // text and move nothing.
    const Uint8* ks = SDL_GetKeyboardState(nullptr);
    auto key = [&](SDL_Scancode s) { return !typing && (ks[s] != 0 || keysDown_.count(s) != 0); };
    auto bound = [&](const std::string& action) {
        SDL_Scancode sc = SDL_GetScancodeFromName(Bindings::Key(action).c_str());
        return sc != SDL_SCANCODE_UNKNOWN && key(sc);
    };
    bool aUp = key(SDL_SCANCODE_UP), aDown = key(SDL_SCANCODE_DOWN), aLeft = key(SDL_SCANCODE_LEFT),
         aRight = key(SDL_SCANCODE_RIGHT);
    bool kUp = aUp || bound("UP"), kDown = aDown || bound("DOWN");
    bool kLeft = aLeft || bound("LEFT"), kRight = aRight || bound("RIGHT");
    // Two people on one keyboard: the arrows and the number pad move player 2, not player 1.
    const std::vector<std::string>& fight = Bindings::ButtonActions();
    if (split) {
        bool fUp = bound("UP"), fDown = bound("DOWN"), fLeft = bound("LEFT"), fRight = bound("RIGHT");
        Input::SetAxis("keyboard", "Horizontal", static_cast<float>(fRight - fLeft));
        Input::SetAxis("keyboard", "Vertical", static_cast<float>(fUp - fDown));
        bool pUp = bound("P2_UP"), pDown = bound("P2_DOWN"), pLeft = bound("P2_LEFT"),
             pRight = bound("P2_RIGHT");
        Input::SetAxis("keyboard", "Horizontal2", static_cast<float>(pRight - pLeft));
        Input::SetAxis("keyboard", "Vertical2", static_cast<float>(pUp - pDown));
        for (const std::string& action : fight)
            Input::SetButton("keyboard", action + "2", bound("P2_" + action));
    } else {
        Input::SetAxis("keyboard", "Horizontal", static_cast<float>(kRight - kLeft));
        Input::SetAxis("keyboard", "Vertical", static_cast<float>(kUp - kDown));
        Input::SetAxis("keyboard", "Horizontal2", 0);
        Input::SetAxis("keyboard", "Vertical2", 0);
        for (const std::string& action : fight)
            Input::SetButton("keyboard", action + "2", false);
    }
    for (const std::string& action : fight)
        Input::SetButton("keyboard", action, bound(action));
    Input::SetButton("keyboard", "UI_UP", kUp);
    Input::SetButton("keyboard", "UI_DOWN", kDown);
    Input::SetButton("keyboard", "UI_LEFT", kLeft);
    Input::SetButton("keyboard", "UI_RIGHT", kRight);
    Input::SetButton("keyboard", "UI_OK",
                     key(SDL_SCANCODE_RETURN) || key(SDL_SCANCODE_KP_ENTER) || bound("ATK"));
    // The summary of the screen, read aloud while narration is on.
    Input::SetButton("keyboard", "UI_SUMMARY", key(SDL_SCANCODE_TAB));
    // The training room: its panel, freeze, one frame, reset positions, record the dummy. These
    // keys are not offered for binding.
    Input::SetButton("keyboard", "PRACTICE", key(SDL_SCANCODE_F1));
    Input::SetButton("keyboard", "FREEZE", key(SDL_SCANCODE_F));
    Input::SetButton("keyboard", "STEP", key(SDL_SCANCODE_PERIOD));
    Input::SetButton("keyboard", "RESET", key(SDL_SCANCODE_R));
    Input::SetButton("keyboard", "RECORD", key(SDL_SCANCODE_T));
    // The screen held down (not a button): hold-to-push in a beam struggle.
    Input::SetButton("screen", "SCREEN_HOLD", !screenHolds_.empty());
}

void SdlInput::PublishPads(bool split) {
    // Game controllers: the strongest stick or d-pad wins per axis, buttons of any pad count.
    // With two people playing, the first pad is player 1's and any other player 2's (or the other
    // way round, as the controls screen sets it).
    float gh = 0, gv = 0, gh2 = 0, gv2 = 0;
    std::map<std::string, bool> held, held2;
    bool uiOk = false, uiBack = false, uiSummary = false, pause = false, practice = false, reset = false;
    // The training room's frame step and dummy recording on the triggers, unless the player bound
    // a fight action to one (the panel, on the right stick, reaches both as well).
    bool step = false, record = false;
    bool leftTriggerFree = true, rightTriggerFree = true;
    for (const std::string& action : Bindings::PadActions()) {
        std::string name = Bindings::Pad(action);
        leftTriggerFree &= name != "lefttrigger";
        rightTriggerFree &= name != "righttrigger";
    }
    int padIndex = 0;
    for (auto& entry : pads_) {
        SDL_GameController* pad = entry.second; // a named variable: clang 14 cannot capture a binding
        const bool second = split && ((padIndex++ > 0) != (Bindings::FirstPadPlayer() == 2));
        auto btn = [&](SDL_GameControllerButton b) {
            return SDL_GameControllerGetButton(pad, b) != 0 || padDown_.count(b) != 0;
        };
        float ph = Shape(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX));
        float pv = -Shape(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
        if (btn(SDL_CONTROLLER_BUTTON_DPAD_LEFT)) ph = -1;
        if (btn(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) ph = 1;
        if (btn(SDL_CONTROLLER_BUTTON_DPAD_UP)) pv = 1;
        if (btn(SDL_CONTROLLER_BUTTON_DPAD_DOWN)) pv = -1;
        (second ? gh2 : gh) = Pick(second ? gh2 : gh, ph);
        (second ? gv2 : gv) = Pick(second ? gv2 : gv, pv);
        for (const std::string& action : Bindings::PadActions()) {
            std::string name = Bindings::Pad(action);
            bool on = false;
            if (name == "lefttrigger" || name == "righttrigger")
                on = SDL_GameControllerGetAxis(pad, name == "lefttrigger"
                                                        ? SDL_CONTROLLER_AXIS_TRIGGERLEFT
                                                        : SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 16000;
            else if (SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
                     b != SDL_CONTROLLER_BUTTON_INVALID)
                on = btn(b);
            auto& h = second ? held2 : held;
            h[action] = h[action] || on;
        }
        uiOk |= btn(SDL_CONTROLLER_BUTTON_A);
        uiBack |= btn(SDL_CONTROLLER_BUTTON_B);
        uiSummary |= btn(SDL_CONTROLLER_BUTTON_Y);
        pause |= btn(SDL_CONTROLLER_BUTTON_START);
        practice |= btn(SDL_CONTROLLER_BUTTON_RIGHTSTICK);
        step |= rightTriggerFree && SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 16000;
        record |= leftTriggerFree && SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > 16000;
        reset |= btn(SDL_CONTROLLER_BUTTON_LEFTSTICK);
    }
    Input::SetPadsConnected(static_cast<int>(pads_.size()));
    Input::SetAxis("gamepad", "Horizontal", gh);
    Input::SetAxis("gamepad", "Vertical", gv);
    Input::SetAxis("gamepad", "Horizontal2", gh2);
    Input::SetAxis("gamepad", "Vertical2", gv2);
    for (const std::string& action : Bindings::ButtonActions()) {
        Input::SetButton("gamepad", action, held[action]);
        Input::SetButton("gamepad", action + "2", held2[action]);
    }
    Input::SetButton("gamepad", "UI_UP", gv > 0.5f);
    Input::SetButton("gamepad", "UI_DOWN", gv < -0.5f);
    Input::SetButton("gamepad", "UI_LEFT", gh < -0.5f);
    Input::SetButton("gamepad", "UI_RIGHT", gh > 0.5f);
    Input::SetButton("gamepad", "UI_OK", uiOk);
    Input::SetButton("gamepad", "UI_BACK", uiBack);
    Input::SetButton("gamepad", "UI_SUMMARY", uiSummary);
    Input::SetButton("gamepad", "PAUSE", pause);
    Input::SetButton("gamepad", "PRACTICE", practice);
    Input::SetButton("gamepad", "RESET", reset);
    Input::SetButton("gamepad", "STEP", step);
    Input::SetButton("gamepad", "RECORD", record);
}

void SdlInput::Rumble(Uint16 low, Uint16 high, Uint32 ms) {
    for (auto& [id, pad] : pads_)
        SDL_GameControllerRumble(pad, low, high, ms);
}

} // namespace sky
