/*
 * Lets a rollback session rewind the fight and run frames again. Each slot keeps the fight, the
 * game clock and the frame number together, so Restore can put all three back before Step replays
 * from there.
 */
#include "net/FightHooks.h"

namespace net {

namespace {
constexpr uint8_t kAllButtons =
    kButtonAttack | kButtonKi | kButtonTeleport | kButtonBlock | kButtonCharge | kButtonPush | kButtonHold;
}

uint32_t PackInput(const FighterInput& in) {
    // Casting to uint8_t first keeps a negative stick from filling the higher bytes: x -100, y
    // 100, held 1, pressed 0 packs to 0x0001649C.
    return static_cast<uint32_t>(static_cast<uint8_t>(in.x)) |
           static_cast<uint32_t>(static_cast<uint8_t>(in.y)) << 8 | static_cast<uint32_t>(in.held) << 16 |
           static_cast<uint32_t>(in.pressed) << 24;
}

FighterInput UnpackInput(uint32_t packed) {
    FighterInput in;
    in.x = static_cast<int8_t>(packed & 0xff);
    in.y = static_cast<int8_t>((packed >> 8) & 0xff);
    in.held = static_cast<uint8_t>((packed >> 16) & 0xff);
    in.pressed = static_cast<uint8_t>(packed >> 24);
    return in;
}

bool IsValidPackedInput(uint32_t packed) {
    FighterInput in = UnpackInput(packed);
    return in.x >= -100 && in.x <= 100 && in.y >= -100 && in.y <= 100 && (in.held & ~kAllButtons) == 0 &&
           (in.pressed & ~kAllButtons) == 0;
}

void FightHooks::Save(int slot) {
    const auto i = static_cast<size_t>(slot);
    fight_.Save(slots_[i]);
    clocks_[i] = sky::Time();
    slotFrames_[i] = frame_;
}

void FightHooks::Restore(int slot) {
    const auto i = static_cast<size_t>(slot);
    if (!fight_.Restore(slots_[i])) {
        // A refused state leaves the clock and frame number as they were.
        ++failedRestores_;
        return;
    }
    sky::Time() = clocks_[i];
    frame_ = slotFrames_[i];
}

void FightHooks::Step(uint32_t p1, uint32_t p2) {
    FrameInput in;
    in.player[0] = UnpackInput(p1);
    in.player[1] = UnpackInput(p2);
    // With newest_ at 10, frames 7 to 9 are repeats and 10 is a first run.
    const bool again = frame_ < newest_;
    if (beforeStep) beforeStep(again);
    fight_.Step(in);
    ++frame_;
    if (afterStep) afterStep();
}

} // namespace net
