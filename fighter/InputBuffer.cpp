#include "fighter/InputBuffer.h"

#include <bit>
#include <cmath>

int InputBuffer::Slot(FightButton b) {
    return std::countr_zero(static_cast<unsigned>(b));
}

void InputBuffer::Feed(const FighterInput& in) {
    for (size_t i = 0; i < age_.size(); ++i) {
        if (in.pressed & (1u << i))
            age_[i] = 1;
        else if (age_[i] > 0)
            age_[i] = age_[i] >= kFrames ? 0 : uint8_t(age_[i] + 1);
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
    age_[size_t(Slot(b))] = 0;
}

void InputBuffer::Clear() {
    *this = InputBuffer{};
}
