/*
 * Turns each frame's controls into per-button ages and a unit stick direction. Feed sets or
 * advances the ages, Use moves a waiting age to the spent slot, and Followed compares both.
 */
#include "fighter/InputBuffer.h"

#include <bit>
#include <cmath>

int InputBuffer::Slot(FightButton b) {
    return std::countr_zero(static_cast<unsigned>(b));
}

namespace {
// Ages run from 1 to 6, then drop to 0, so a press lasts six unfrozen frames.
uint8_t Older(uint8_t age) {
    return age == 0 || age >= InputBuffer::kFrames ? 0 : uint8_t(age + 1);
}
} // namespace

void InputBuffer::Feed(const FighterInput& in, bool frozen) {
    for (size_t i = 0; i < age_.size(); ++i) {
        if (in.pressed & (1u << i))
            age_[i] = 1;
        else if (!frozen)
            age_[i] = Older(age_[i]);
        if (!frozen) spent_[i] = Older(spent_[i]);
    }
    last_ = in;
    float x = in.x / 100.0f, y = in.y / 100.0f;
    float len = std::sqrt(x * x + y * y);
    if (len > 1e-5f) {
        moveX_ = x / len;
        moveY_ = y / len;
    } else {
        moveX_ = moveY_ = 0;
    }
}

bool InputBuffer::Pressed(FightButton b) const {
    return age_[size_t(Slot(b))] > 0;
}

void InputBuffer::Use(FightButton b) {
    const auto i = size_t(Slot(b));
    if (age_[i] > 0) spent_[i] = age_[i];
    age_[i] = 0;
}

bool InputBuffer::Followed(FightButton first, FightButton second) const {
    const int b = Age(second);
    // With second at age 1, first may be 1 to 3; age 4 is too far apart.
    auto fits = [b](int a) { return a > 0 && a >= b && a - b <= kChordFrames; };
    return b > 0 && (fits(Age(first)) || fits(SpentAge(first)));
}

void InputBuffer::Clear() {
    *this = InputBuffer{};
}
