#pragma once
// A tiny deterministic fight (two fighters on a line, punches, blocks, a random damage roll) that
// the online code is checked against: it runs in microseconds, so tests and the network check tool
// play whole fights over real sockets quickly, and it behaves like the real one where the session
// cares (state to save, inputs that change the outcome, a knock-out that ends it).
#include "net/RollbackSession.h"

#include <array>
#include <cstdint>

namespace net {

// Input bits of the toy fight.
enum ToyButton : uint32_t { kToyForward = 1, kToyBack = 2, kToyPunch = 4, kToyBlock = 8, kToyAll = 15 };

struct ToyState {
    int32_t frame = 0;
    int32_t x[2] = {300, 700};
    int32_t hp[2] = {100, 100};
    int32_t cooldown[2] = {0, 0};
    uint32_t rng = 0;
    int32_t winner = -1; // -1 while fighting, 0 or 1 once one is knocked out
};

class ToyFight : public SimulationHooks {
public:
    explicit ToyFight(uint32_t seed);
    void Save(int slot) override { slots_[static_cast<size_t>(slot)] = state_; }
    void Restore(int slot) override { state_ = slots_[static_cast<size_t>(slot)]; }
    void Step(uint32_t p1, uint32_t p2) override;
    uint64_t Hash() override;
    bool Over() override { return state_.winner >= 0; }
    const ToyState& State() const { return state_; }
    // Counts Step calls, re-runs included (what a rollback costs).
    uint64_t Steps() const { return steps_; }

private:
    ToyState state_;
    std::array<ToyState, kStateSlots> slots_{};
    uint64_t steps_ = 0;
};

// A scripted player for the toy fight: the input it holds at a frame, changing every few frames,
// the same on every machine for the same seed.
uint32_t ToyScriptInput(uint32_t seed, int player, int frame);

} // namespace net
