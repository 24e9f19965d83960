// Samples the player's controls once per frame for the player's controller.
#pragma once

class InputManager {
public:
    float moveX = 0;
    float moveY = 0;
    bool attack = false;
    bool charge = false;
    bool blockPress = false;
    bool blockHold = false;
    bool ki = false;
    bool teleport = false;
    bool screenTab = false;  // a push of the beam struggle this frame, see StrugglePush
    bool screenHold = false; // the push button (or its key) held, or the screen held down
    // Set while the training room lends the controls to the dummy: the fighter reads nothing.
    bool muted = false;

    void UpdateInput();
    // On a frame the fight is held (the training room's frame step), keeps the presses of that
    // frame for the next frame the fighter runs, so a press between two steps is not lost.
    void Latch();

private:
    // One push of the beam struggle: the PUSH! button (or Space, or the pad's shoulder, which feed
    // SCREEN_TAB) going down, or a tap or click anywhere on the screen that hit no button.
    static bool StrugglePush();
    bool latchedAttack_ = false, latchedKi_ = false, latchedTeleport_ = false, latchedBlock_ = false,
         latchedTab_ = false;
};
