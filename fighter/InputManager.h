// Samples the player's controls once per frame into one FighterInput and feeds it to the fighter's
// input buffer, which the player's moves read (fighter/ControlRules.h).
#pragma once
#include "fighter/FighterInput.h"
#include "fighter/InputBuffer.h"

class InputManager {
public:
    InputBuffer buffer;
    bool screenTab = false;  // a push of the beam struggle this frame, see StrugglePush
    bool screenHold = false; // the push button (or its key) held, or the screen held down
    // Set while the training room lends the controls to the dummy: the fighter reads nothing.
    bool muted = false;

    void UpdateInput();
    // On a frame the fight is held (the training room's frame step), keeps the presses of that
    // frame for the next frame the fighter runs, so a press between two steps is not lost.
    void Latch();
    // The fight controls as they stand this frame, without the struggle's push.
    static FighterInput Sample();

private:
    // One push of the beam struggle: the PUSH! button (or Space, or the pad's shoulder, which feed
    // SCREEN_TAB) going down, or a tap or click anywhere on the screen that hit no button.
    static bool StrugglePush();
    uint8_t latched_ = 0;
    bool latchedTab_ = false;
};
