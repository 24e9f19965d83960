// Match difficulty: selects the opponent's AI profiles and who gets more health.
#pragma once

#include <cstdint>

enum class GameDifficulty : int32_t { EASY = 0, MEDIUM = 1, HARD = 2, HELL = 3 };
