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
    bool screenTab = false;

    void UpdateInput();
};
