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
    bool screenTab = false; // a push of the beam struggle this frame, see StrugglePush

    void UpdateInput();

private:
    // One push of the beam struggle: the PUSH! button (or Space, or the pad's shoulder, which feed
    // SCREEN_TAB) going down, or a tap or click anywhere on the screen that hit no button.
    static bool StrugglePush();
};
