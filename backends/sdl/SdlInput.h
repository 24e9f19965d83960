// OS input for the window backend: keyboard (source "keyboard"), game controllers through SDL's
// controller database with hot-plugging (source "gamepad"), mouse and touch (pointer events to the
// UI; a press no widget takes is a screen tap), text entry for a focused TextInput, and rumble.
#pragma once
#include <SDL.h>

#include <map>
#include <set>
#include <vector>

#include "platform/Backend.h"
#include "platform/Math.h"

namespace sky {

class Engine;

class SdlInput {
public:
    SdlInput() = default;
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Returns true when the event was consumed.
    bool Handle(const SDL_Event& e);
    // After the frame's events: pushes held keys, sticks and buttons into Input; starts or stops
    // OS text entry to match the UI's focused text field.
    void Publish();
    // Lifts every pointer (the window lost focus mid-drag, so no stick stays pushed).
    void ReleasePointers();
    void Rumble(Uint16 low, Uint16 high, Uint32 ms);
    void CloseControllers(); // before SDL shuts down
    // Opens every pad SDL knows as a game controller and has not reported (a pad plugged in
    // before SDL took the player's mappings); SDL's later "added" events for them change nothing.
    void OpenPresentControllers();
    int controllerCount() const { return static_cast<int>(pads_.size()); }

private:
    // The keyboard's and the pads' share of Publish; `split`: two people play (Bindings::TwoPlayers).
    void PublishKeyboard(bool typing, bool split);
    void PublishPads(bool split);
    bool HandleKeyboard(const SDL_Event& e);
    bool HandleMouse(const SDL_Event& e);
    bool HandleFinger(const SDL_Event& e);
    bool HandlePad(const SDL_Event& e);
    Vec2 FingerToCanvas(float nx, float ny) const;
    int PointerFor(SDL_FingerID f, bool create);
    void Down(int pointer, Vec2 canvas);
    void Open(int deviceIndex);

    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    std::map<SDL_FingerID, int> fingers_;
    std::map<int, Vec2> pointersDown_; // pointer -> last canvas position
    std::set<int> screenHolds_;        // pointers pressed on the screen rather than on a widget
    bool textActive_ = true;           // SDL starts with text entry on; the first Publish turns it off
    // Keys and pad buttons that went down since the last Publish: a tap shorter than a frame
    // still holds its button for one frame.
    std::set<SDL_Scancode> keysDown_;
    std::set<int> padDown_;
};

} // namespace sky
