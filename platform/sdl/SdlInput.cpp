/*
 * Turns SDL events into canvas pointers, text edits, back presses and named game axes and buttons.
 * Handle takes one event at a time: pointer and text events go straight to UI, while key and pad
 * presses are also remembered in keysDown_ and padDown_. Publish then samples the held state of
 * keyboard and pads, joins it with those remembered presses, hands the result to Input and clears
 * them. It therefore has to run after the events of a frame have been handled. Mouse and fingers
 * share one set of pointer ids, tracked in pointersDown_ until release.
 */
#include "platform/sdl/SdlInput.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/UI.h"

namespace sky {

namespace {

constexpr int kMousePointer = 0;
constexpr float kDeadZone = 0.25f;

// Canvas space is y up; SDL's logical coordinates are y down.
Vec2 LogicalToCanvas(float x, float y) {
    // With a picture 720 high, a logical y of 100 becomes 620 on the canvas.
    return {x, Renderer::kHeight - y};
}

// Stick value with the dead zone removed and the rest rescaled to reach 1 at full tilt.
float Shape(Sint16 raw) {
    // Sint16 reaches -32768, which divided by 32767 falls just below -1, so the low end is
    // clamped.
    float v = std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
    float m = std::fabs(v);
    if (m < kDeadZone) return 0;
    // Rescaling from the edge of the dead zone avoids a jump there: a tilt of 0.25 gives 0, 0.5
    // gives about 0.33 and 1 gives 1. The sign comes back from v because m has lost it.
    return std::copysign((m - kDeadZone) / (1 - kDeadZone), v);
}

// The value further from zero wins whatever its sign, and a tie keeps a, the earlier one.
float Pick(float a, float b) {
    return std::fabs(b) > std::fabs(a) ? b : a;
}

} // namespace

SdlInput::~SdlInput() {
    CloseControllers();
}

// Emptying the map makes a second call do nothing, so the owner can close the pads early and the
// destructor can still call this.
void SdlInput::CloseControllers() {
    for (auto& [id, pad] : pads_)
        SDL_GameControllerClose(pad);
    pads_.clear();
}

Vec2 SdlInput::FingerToCanvas(float nx, float ny) const {
    // With a logical size set, SDL's renderer has already mapped finger positions to 0..1 of the
    // letterboxed 1280x720 picture (not of the window), so the bars need no undoing here.
    return LogicalToCanvas(nx * Renderer::kWidth, ny * Renderer::kHeight);
}

// Gives a finger a small pointer id that stays the same until it is lifted. With create false an
// unknown finger yields -1, which lets the motion and release cases ignore fingers that never went
// down or were dropped by ReleasePointers.
int SdlInput::PointerFor(SDL_FingerID f, bool create) {
    if (auto it = fingers_.find(f); it != fingers_.end()) return it->second;
    if (!create) return -1;
    auto taken = [&](int id) {
        return std::any_of(fingers_.begin(), fingers_.end(), [id](auto& kv) { return kv.second == id; });
    };
    // The lowest free id is taken: with ids 1 and 2 in use and 1 lifted, the next finger gets 1
    // again.
    int id = 1; // 0 is the mouse
    while (taken(id))
        ++id;
    fingers_[f] = id;
    return id;
}

void SdlInput::Down(int pointer, Vec2 canvas) {
    pointersDown_[pointer] = canvas;
    // A press that UI does not take counts as a tap on the screen and starts a hold; one that UI
    // takes does neither.
    if (!UI::PointerDown(pointer, canvas)) {
        Input::Tap();
        screenHolds_.insert(pointer); // a press on the screen itself, held until released
    }
}

// Ends each press as if it had been let go, at its last known position. The real release may still
// arrive later; it then finds no entry and sends no second PointerUp.
void SdlInput::ReleasePointers() {
    // Walking a copy keeps the loop valid even if a UI handler leads to a change of pointersDown_.
    auto down = pointersDown_;
    for (auto& [p, pos] : down)
        UI::PointerUp(p, pos);
    pointersDown_.clear();
    screenHolds_.clear();
    fingers_.clear();
}

// Returns true when the event belongs to input, even if nothing came of it, and false for events
// left to others.
bool SdlInput::Handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN: {
        SDL_Keycode k = e.key.keysym.sym;
        // With a text field focused, editing keys act on the field and no key reaches the game or
        // the back action. Escape drops the focus here instead of going back. The characters
        // themselves arrive as SDL_TEXTINPUT.
        if (UI::FocusedTextInput()) {
            if (k == SDLK_BACKSPACE)
                UI::TextBackspace();
            else if (k == SDLK_RETURN || k == SDLK_KP_ENTER)
                UI::TextSubmit();
            else if (k == SDLK_ESCAPE)
                UI::Focus(nullptr);
            return true;
        }
        if (!e.key.repeat && (k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK))
            Input::PressBack();
        // Remembers the press until the next Publish, so a key pressed and released within one
        // batch of events still counts for one frame. Auto-repeat is left out because a held key
        // already shows in the keyboard state.
        if (!e.key.repeat) keysDown_.insert(e.key.keysym.scancode);
        return true;
    }
    case SDL_TEXTINPUT:
        if (UI::FocusedTextInput()) UI::TextEntered(e.text.text);
        return true;
    case SDL_MOUSEBUTTONDOWN:
        // SDL also reports touches as mouse events under SDL_TOUCH_MOUSEID. Those are skipped,
        // since the finger cases handle the same touch and it would count twice.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
        Down(kMousePointer, LogicalToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        return true;
    case SDL_MOUSEMOTION:
        // Movement matters during a press only; a hovering mouse has no entry in pointersDown_.
        if (e.motion.which == SDL_TOUCH_MOUSEID || !pointersDown_.count(kMousePointer)) return false;
        pointersDown_[kMousePointer] =
            LogicalToCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        UI::PointerMove(kMousePointer, pointersDown_[kMousePointer]);
        return true;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
        screenHolds_.erase(kMousePointer);
        // PointerUp is sent only if the press is still on record, which it is not after
        // ReleasePointers.
        if (pointersDown_.erase(kMousePointer))
            UI::PointerUp(kMousePointer,
                          LogicalToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        return true;
    case SDL_FINGERDOWN: {
        int p = PointerFor(e.tfinger.fingerId, true);
        Down(p, FingerToCanvas(e.tfinger.x, e.tfinger.y));
        return true;
    }
    case SDL_FINGERMOTION: {
        int p = PointerFor(e.tfinger.fingerId, false);
        // A finger still resting on the screen after ReleasePointers stays ignored until it is
        // lifted and put down again.
        if (p < 0) return true;
        pointersDown_[p] = FingerToCanvas(e.tfinger.x, e.tfinger.y);
        UI::PointerMove(p, pointersDown_[p]);
        return true;
    }
    case SDL_FINGERUP: {
        int p = PointerFor(e.tfinger.fingerId, false);
        if (p < 0) return true;
        // Forgetting the finger frees its pointer id for the next touch.
        fingers_.erase(e.tfinger.fingerId);
        pointersDown_.erase(p);
        screenHolds_.erase(p);
        UI::PointerUp(p, FingerToCanvas(e.tfinger.x, e.tfinger.y));
        return true;
    }
    case SDL_CONTROLLERDEVICEADDED: {
        // In this event which is a device index, while in the removal event it is an instance id.
        // The map is therefore keyed by the instance id read from the opened pad.
        SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
        if (!pad) {
            Log::Warning(std::string("cannot open game controller: ") + SDL_GetError());
            return true;
        }
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        if (pads_.count(id)) {
            // SDL counts opens of the same pad, so this close undoes the extra open and leaves the
            // stored handle usable.
            SDL_GameControllerClose(pad); // already open (SDL reports pads present at start-up too)
        } else {
            pads_[id] = pad;
            const char* name = SDL_GameControllerName(pad);
            Log::Info(std::string("game controller connected: ") + (name ? name : "unknown"));
        }
        return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = pads_.find(e.cdevice.which);
        if (it != pads_.end()) {
            SDL_GameControllerClose(it->second);
            pads_.erase(it);
            Log::Info("game controller disconnected");
        }
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
        // Remembered like a key press, but without the pad it came from; Publish merges the pads
        // anyway.
        padDown_.insert(e.cbutton.button);
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK || e.cbutton.button == SDL_CONTROLLER_BUTTON_START)
            Input::PressBack();
        return true;
    default:
        return false;
    }
}

void SdlInput::Publish() {
    bool typing = UI::FocusedTextInput() != nullptr;
    // SDL text input is switched only when the focus state changes, not on each frame.
    if (typing != textActive_) {
        if (typing)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
        textActive_ = typing;
    }

    // Keyboard. While a text field has focus the letters type text and move nothing.
    const Uint8* ks = SDL_GetKeyboardState(nullptr);
    // While typing this is false for each key, so the calls below also release whatever was held
    // when the field got focus.
    auto key = [&](SDL_Scancode s) { return !typing && (ks[s] != 0 || keysDown_.count(s) != 0); };
    // Opposite keys cancel out: right alone gives 1, left alone -1, both 0.
    float h = static_cast<float>((key(SDL_SCANCODE_RIGHT) || key(SDL_SCANCODE_D)) -
                                 (key(SDL_SCANCODE_LEFT) || key(SDL_SCANCODE_A)));
    float v = static_cast<float>((key(SDL_SCANCODE_UP) || key(SDL_SCANCODE_W)) -
                                 (key(SDL_SCANCODE_DOWN) || key(SDL_SCANCODE_S)));
    Input::SetAxis("keyboard", "Horizontal", h);
    Input::SetAxis("keyboard", "Vertical", v);
    Input::SetButton("keyboard", "ATK", key(SDL_SCANCODE_J));
    Input::SetButton("keyboard", "KI", key(SDL_SCANCODE_K));
    Input::SetButton("keyboard", "TELEPORT", key(SDL_SCANCODE_L));
    Input::SetButton("keyboard", "BLOCK", key(SDL_SCANCODE_U));
    Input::SetButton("keyboard", "CHARGE", key(SDL_SCANCODE_I));
    Input::SetButton("keyboard", "SCREEN_TAB", key(SDL_SCANCODE_SPACE));
    // The training room: its panel, freeze, one frame, reset positions, record the dummy.
    Input::SetButton("keyboard", "PRACTICE", key(SDL_SCANCODE_F1));
    Input::SetButton("keyboard", "FREEZE", key(SDL_SCANCODE_F));
    Input::SetButton("keyboard", "STEP", key(SDL_SCANCODE_PERIOD));
    Input::SetButton("keyboard", "RESET", key(SDL_SCANCODE_R));
    Input::SetButton("keyboard", "RECORD", key(SDL_SCANCODE_T));
    // The screen held down (not a button): hold-to-push in a beam struggle.
    Input::SetButton("screen", "SCREEN_HOLD", !screenHolds_.empty());

    // Game controllers: the strongest stick or d-pad wins per axis, buttons of any pad count.
    float gh = 0, gv = 0;
    bool atk = false, ki = false, tele = false, block = false, charge = false, tab = false;
    bool practice = false, reset = false;
    for (auto& entry : pads_) {
        SDL_GameController* pad = entry.second; // a named variable: clang 14 cannot capture a binding
        auto btn = [&](SDL_GameControllerButton b) {
            return SDL_GameControllerGetButton(pad, b) != 0 || padDown_.count(b) != 0;
        };
        float ph = Shape(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX));
        // SDL's stick y grows downwards, while the Vertical axis is positive for up.
        float pv = -Shape(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
        // The d-pad replaces the stick value at full strength. If both directions of an axis are
        // down, the later test wins: right over left, down over up.
        if (btn(SDL_CONTROLLER_BUTTON_DPAD_LEFT)) ph = -1;
        if (btn(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) ph = 1;
        if (btn(SDL_CONTROLLER_BUTTON_DPAD_UP)) pv = 1;
        if (btn(SDL_CONTROLLER_BUTTON_DPAD_DOWN)) pv = -1;
        gh = Pick(gh, ph);
        gv = Pick(gv, pv);
        atk |= btn(SDL_CONTROLLER_BUTTON_A);
        ki |= btn(SDL_CONTROLLER_BUTTON_X);
        tele |= btn(SDL_CONTROLLER_BUTTON_B);
        block |= btn(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
        charge |= btn(SDL_CONTROLLER_BUTTON_Y);
        tab |= btn(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
        practice |= btn(SDL_CONTROLLER_BUTTON_RIGHTSTICK);
        reset |= btn(SDL_CONTROLLER_BUTTON_LEFTSTICK);
    }
    Input::SetAxis("gamepad", "Horizontal", gh);
    Input::SetAxis("gamepad", "Vertical", gv);
    Input::SetButton("gamepad", "ATK", atk);
    Input::SetButton("gamepad", "KI", ki);
    Input::SetButton("gamepad", "TELEPORT", tele);
    Input::SetButton("gamepad", "BLOCK", block);
    Input::SetButton("gamepad", "CHARGE", charge);
    Input::SetButton("gamepad", "SCREEN_TAB", tab);
    Input::SetButton("gamepad", "PRACTICE", practice);
    Input::SetButton("gamepad", "RESET", reset);
    // Cleared only after all pads have been read, so that each remembered press lasts exactly one
    // Publish.
    keysDown_.clear();
    padDown_.clear();
}

void SdlInput::Rumble(Uint16 low, Uint16 high, Uint32 ms) {
    for (auto& [id, pad] : pads_)
        SDL_GameControllerRumble(pad, low, high, ms);
}

} // namespace sky
