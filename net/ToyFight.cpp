/*
 * Plays a small fight in integer arithmetic, so equal seeds and inputs give equal states. Step
 * moves both fighters before resolving punches, and the random state lives in ToyState, so saving
 * and restoring also rewinds the damage rolls.
 */
#include "net/ToyFight.h"

#include "net/Packets.h"

#include <algorithm>
#include <cstdlib>

namespace net {

namespace {
uint32_t Mix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
} // namespace

ToyFight::ToyFight(uint32_t seed) {
    state_.rng = Mix(seed) | 1;
}

void ToyFight::Step(uint32_t p1, uint32_t p2) {
    ++steps_;
    ToyState& s = state_;
    if (s.winner >= 0) return; // the knock-out holds
    const uint32_t in[2] = {p1 & kToyAll, p2 & kToyAll};
    for (int p = 0; p < 2; ++p) {
        int o = 1 - p;
        int dir = s.x[o] >= s.x[p] ? 1 : -1; // forward is towards the other fighter
        if ((in[p] & kToyForward) && std::abs(s.x[o] - s.x[p]) > 40) s.x[p] += 6 * dir;
        if (in[p] & kToyBack) s.x[p] -= 4 * dir;
        s.x[p] = std::clamp(s.x[p], 0, 1000);
        if (s.cooldown[p] > 0) --s.cooldown[p];
    }
    for (int p = 0; p < 2; ++p) {
        int o = 1 - p;
        if (!(in[p] & kToyPunch) || s.cooldown[p] > 0 || std::abs(s.x[p] - s.x[o]) > 140) continue;
        s.rng = s.rng * 1664525u + 1013904223u;
        // Rolls 4 to 12, or 1 to 3 when blocked. The generator advances only when a punch lands,
        // so a changed input also alters later rolls.
        int damage = 4 + static_cast<int>((s.rng >> 16) % 9);
        if (in[o] & kToyBlock) damage /= 4;
        s.hp[o] -= damage;
        s.cooldown[p] = 10;
    }
    ++s.frame;
    // If both fall in the same frame, the higher hp wins, and a tie goes to player 0.
    if (s.hp[0] <= 0 || s.hp[1] <= 0) s.winner = s.hp[0] > s.hp[1] ? 0 : s.hp[1] > s.hp[0] ? 1 : 0;
}

// Covers every field of ToyState but not steps_, which differs between sides that rolled back
// differently.
uint64_t ToyFight::Hash() {
    ByteWriter w;
    const ToyState& s = state_;
    w.I32(s.frame);
    for (int p = 0; p < 2; ++p) {
        w.I32(s.x[p]);
        w.I32(s.hp[p]);
        w.I32(s.cooldown[p]);
    }
    w.U32(s.rng);
    w.I32(s.winner);
    return Fnv1a64(w.Data());
}

// Dividing by 7 holds each choice for seven frames.
uint32_t ToyScriptInput(uint32_t seed, int player, int frame) {
    uint32_t r =
        Mix(seed * 2654435761u + static_cast<uint32_t>(player) * 97u + static_cast<uint32_t>(frame / 7));
    uint32_t in = 0;
    if (r % 100 < 65)
        in |= kToyForward;
    else if (r % 100 < 75)
        in |= kToyBack;
    if ((r >> 8) % 100 < 55) in |= kToyPunch;
    if ((r >> 16) % 100 < 20) in |= kToyBlock;
    return in;
}

} // namespace net
