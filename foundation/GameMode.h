// The kind of match: one fight, a chosen fight, five in a row, or practice.
#pragma once

#include <cstdint>

enum class GameMode : int32_t { ARCADE = 0, VERSUS = 1, SURVIVAL = 2, TRAINING = 3 };
