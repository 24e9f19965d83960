// PROVISIONAL: owned by foundation; replaced when the owner's version lands.
// Match difficulty: selects the opponent's AI profiles and who gets more health.
#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>

enum class GameDifficult : int32_t { EASY = 0, MEDIUM = 1, HARD = 2, HELL = 3 };

NLOHMANN_JSON_SERIALIZE_ENUM(GameDifficult, {{GameDifficult::EASY, "EASY"},
                                             {GameDifficult::MEDIUM, "MEDIUM"},
                                             {GameDifficult::HARD, "HARD"},
                                             {GameDifficult::HELL, "HELL"}})
