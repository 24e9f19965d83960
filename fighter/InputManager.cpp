/*
 * Turns raw axes and buttons into one frame's controls. UpdateInput merges fresh presses with
 * those Latch stored on held frames, then clears the stored ones, so each is delivered once.
 */
#include "fighter/InputManager.h"

#include <cmath>

#include "platform/Input.h"

void InputManager::UpdateInput() {
    moveX = sky::Input::GetAxis("Horizontal");
    moveY = sky::Input::GetAxis("Vertical");
    // Any deflection is a full-length direction: speed never depends on how far the stick is pushed.
    float len = std::sqrt(moveX * moveX + moveY * moveY);
    // A stick at (0.3, 0.4) has length 0.5 and becomes (0.6, 0.8); the threshold also avoids
    // dividing by zero.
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
    screenHold = sky::Input::GetButton("SCREEN_TAB") || sky::Input::GetButton("SCREEN_HOLD");
    attack = attack || latchedAttack_;
    ki = ki || latchedKi_;
    teleport = teleport || latchedTeleport_;
    blockPress = blockPress || latchedBlock_;
    screenTab = screenTab || latchedTab_;
    latchedAttack_ = latchedKi_ = latchedTeleport_ = latchedBlock_ = latchedTab_ = false;
    // Muting comes last and resets the whole object, so latched presses are dropped too and do not
    // fire after unmuting.
    if (muted) {
        bool keep = muted;
        *this = InputManager{};
        muted = keep;
    }
}

// Presses add up over several held frames. Held buttons need no latch, as UpdateInput reads their
// current state.
void InputManager::Latch() {
    latchedAttack_ = latchedAttack_ || sky::Input::GetButtonDown("ATK");
    latchedKi_ = latchedKi_ || sky::Input::GetButtonDown("KI");
    latchedTeleport_ = latchedTeleport_ || sky::Input::GetButtonDown("TELEPORT");
    latchedBlock_ = latchedBlock_ || sky::Input::GetButtonDown("BLOCK");
    latchedTab_ = latchedTab_ || StrugglePush();
}

bool InputManager::StrugglePush() {
    return sky::Input::GetButtonDown("SCREEN_TAB") || sky::Input::GetScreenTap();
}
