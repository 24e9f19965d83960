// The fight's fingerprint for recordings and replays: the whole saved fight (battle/FightState.h)
// hashed, mixed with the frame number, and the hash of each part, so a replay that drifts from its
// recording is caught at the frame where it drifts and names what drifted.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

inline constexpr uint64_t kFightHashBasis = 0xcbf29ce484222325ull; // FNV-1a's offset basis

// The hash of the fight as it stands now (just the frame number when no fight is on).
uint64_t FightStateHash();
// The hash of each part of the fight now, with the parts' names (empty when no fight is on).
struct FightPartHash {
    std::string name;
    uint64_t hash = 0;
};
void FightPartHashes(std::vector<FightPartHash>& out);
// The fighters alone, without the frame number, mixed into `h`: the same for a frozen fight
// however many frames pass.
uint64_t FightBodiesHash(uint64_t h = kFightHashBasis);
