// A fingerprint of the fight: both fighters' positions, health, energy, states and power levels,
// mixed with the frame number. Recordings keep it for every frame, so a replay that drifts from
// its recording is caught at the frame where it drifts.
#pragma once
#include <cstdint>

// The hash of the fight as it stands now (just the frame number when no fight is on).
uint64_t FightStateHash();
