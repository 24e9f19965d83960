// A fingerprint of the fight: both fighters' positions, health, energy, states and power levels,
// mixed with the frame number. Recordings keep it for every frame, so a replay that drifts from
// its recording is caught at the frame where it drifts.
#pragma once
#include <cstdint>

inline constexpr uint64_t kFightHashBasis = 0xcbf29ce484222325ull; // FNV-1a's offset basis

// The hash of the fight as it stands now (just the frame number when no fight is on).
uint64_t FightStateHash();
// The fighters alone, without the frame number, mixed into `h`: the same for a frozen fight
// however many frames pass.
uint64_t FightBodiesHash(uint64_t h = kFightHashBasis);
