#include "fighter/InputSampler.h"

#include <cmath>
#include <string>

#include "fighter/FightActions.h"
#include "platform/Input.h"

namespace {

int8_t StickValue(float v) {
    return static_cast<int8_t>(std::lround(std::fmax(-1.0f, std::fmin(1.0f, v)) * 100.0f));
}

// The device name of a player's control: "ATK" for player 1, "ATK2" for player 2.
std::string Named(const char* name, int player) {
    std::string s = name;
    if (player == 1) s += '2';
    return s;
}
} // namespace

FighterInput InputSampler::Sample() {
    FighterInput in = ReadDevices(0);
    in.held &= static_cast<uint8_t>(~(kButtonPush | kButtonHold));
    in.pressed &= static_cast<uint8_t>(~(kButtonPush | kButtonHold));
    return in;
}

FighterInput InputSampler::ReadDevices(int player) {
    FighterInput in;
    in.x = StickValue(sky::Input::GetAxis(Named("Horizontal", player)));
    in.y = StickValue(sky::Input::GetAxis(Named("Vertical", player)));
    for (const FightButtonAction& b : kFightButtons) {
        std::string name = Named(b.name, player);
        if (sky::Input::GetButton(name)) in.held |= b.bit;
        if (sky::Input::GetButtonDown(name)) in.pressed |= b.bit;
    }
    // One push of the beam struggle: the PUSH! button (or Space, or the pad's shoulder, which feed
    // SCREEN_TAP) going down, or, for player 1, a tap or click anywhere that hit no button.
    std::string push = Named("SCREEN_TAP", player);
    if (sky::Input::GetButtonDown(push) || (player == 0 && sky::Input::GetScreenTap()))
        in.pressed |= kButtonPush;
    if (sky::Input::GetButton(push)) in.held |= kButtonPush | kButtonHold;
    if (player == 0 && sky::Input::GetButton("SCREEN_HOLD")) in.held |= kButtonHold;
    return in;
}

void InputSampler::UpdateInput(const FighterInput& given, bool frozen) {
    if (muted) {
        buffer.Clear();
        screenTab = screenHold = latchedTab_ = false;
        latched_ = 0;
        return;
    }
    FighterInput in = given;
    screenTab = in.Pressed(kButtonPush) || latchedTab_;
    screenHold = in.Held(kButtonHold);
    in.held &= static_cast<uint8_t>(~(kButtonPush | kButtonHold));
    in.pressed &= static_cast<uint8_t>(~(kButtonPush | kButtonHold));
    in.pressed |= latched_;
    buffer.Feed(in, frozen);
    latched_ = 0;
    latchedTab_ = false;
}

void InputSampler::Latch() {
    FighterInput in = ReadDevices(player);
    latched_ |= static_cast<uint8_t>(in.pressed & ~(kButtonPush | kButtonHold));
    latchedTab_ = latchedTab_ || in.Pressed(kButtonPush);
}
