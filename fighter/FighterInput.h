// One player's controls for one fight frame, as a small value: the same record whether it came
// from the keyboard, a pad, the on-screen controls, a script, a replay, the AI or a remote peer.
// A fight frame is stepped from one record per player (FrameInput); recordings and online play
// carry these records and nothing else.
#pragma once
#include <array>
#include <cstdint>

// The fight's buttons, one bit each.
enum FightButton : uint8_t {
    kButtonAttack = 1 << 0,
    kButtonKi = 1 << 1,
    kButtonTeleport = 1 << 2,
    kButtonBlock = 1 << 3,
    kButtonCharge = 1 << 4,
    kButtonPush = 1 << 5, // the beam struggle's push (a tap of PUSH!, Space, a pad shoulder)
    kButtonHold = 1 << 6, // the push button held
};

struct FighterInput {
    // The stick, -100..100 on each axis (whole numbers, so every build reads the same value).
    int8_t x = 0;
    int8_t y = 0;
    uint8_t held = 0;    // FightButton bits held this frame
    uint8_t pressed = 0; // FightButton bits that went down this frame
    bool operator==(const FighterInput&) const = default;

    bool Held(FightButton b) const { return (held & b) != 0; }
    bool Pressed(FightButton b) const { return (pressed & b) != 0; }
};
static_assert(sizeof(FighterInput) == 4, "a fighter's input is four bytes on the wire");

// Both players' input for one frame: [0] the left fighter (player 1), [1] the right one.
struct FrameInput {
    std::array<FighterInput, 2> player{};
    bool operator==(const FrameInput&) const = default;
};
