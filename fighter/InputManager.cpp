#include "fighter/InputManager.h"

#include <cmath>

#include "platform/Input.h"

void InputManager::UpdateInput() {
    moveX = sky::Input::GetAxis("Horizontal");
    moveY = sky::Input::GetAxis("Vertical");
    // Any deflection is a full-length direction: speed never depends on how far the stick is pushed.
    float len = std::sqrt(moveX * moveX + moveY * moveY);
    if (len > 1e-05f) {
        moveX /= len;
        moveY /= len;
    } else {
        moveX = moveY = 0;
    }
    attack = sky::Input::GetButtonDown("ATK");
    ki = sky::Input::GetButtonDown("KI");
    teleport = sky::Input::GetButtonDown("TELEPORT");
    blockPress = sky::Input::GetButtonDown("BLOCK");
    blockHold = sky::Input::GetButton("BLOCK");
    charge = sky::Input::GetButton("CHARGE");
    screenTab = StrugglePush();
}

bool InputManager::StrugglePush() {
    return sky::Input::GetButtonDown("SCREEN_TAB") || sky::Input::GetScreenTap();
}
