/*
 * Reads the named axes and buttons into one record and feeds it to the buffer. Latch gathers
 * presses on held frames, and the next UpdateInput adds them to its own sample, then empties the
 * latch.
 */
#include "fighter/InputManager.h"

#include <cmath>

#include "fighter/FightActions.h"
#include "platform/Input.h"

namespace {

int8_t StickValue(float v) {
    // Clamped first so the result fits int8_t: 0.256 gives 26, 1.7 gives 100.
    return static_cast<int8_t>(std::lround(std::fmax(-1.0f, std::fmin(1.0f, v)) * 100.0f));
}
} // namespace

FighterInput InputManager::Sample() {
    FighterInput in;
    in.x = StickValue(sky::Input::GetAxis("Horizontal"));
    in.y = StickValue(sky::Input::GetAxis("Vertical"));
    for (const FightButtonAction& b : kFightButtons) {
        if (sky::Input::GetButton(b.name)) in.held |= b.bit;
        if (sky::Input::GetButtonDown(b.name)) in.pressed |= b.bit;
    }
    return in;
}

void InputManager::UpdateInput() {
    // Muting also drops latched presses, so none surface once the controls are given back.
    if (muted) {
        buffer.Clear();
        screenTab = screenHold = latchedTab_ = false;
        latched_ = 0;
        return;
    }
    FighterInput in = Sample();
    in.pressed |= latched_;
    buffer.Feed(in);
    screenTab = StrugglePush() || latchedTab_;
    screenHold = sky::Input::GetButton("SCREEN_TAB") || sky::Input::GetButton("SCREEN_HOLD");
    latched_ = 0;
    latchedTab_ = false;
}

void InputManager::Latch() {
    latched_ |= Sample().pressed;
    latchedTab_ = latchedTab_ || StrugglePush();
}

bool InputManager::StrugglePush() {
    return sky::Input::GetButtonDown("SCREEN_TAB") || sky::Input::GetScreenTap();
}
