// Match difficulty: selects the opponent's AI profiles and who gets more health.
#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>

enum class GameDifficulty : int32_t { EASY = 0, MEDIUM = 1, HARD = 2, HELL = 3 };

NLOHMANN_JSON_SERIALIZE_ENUM(GameDifficulty, {{GameDifficulty::EASY, "EASY"},
                                              {GameDifficulty::MEDIUM, "MEDIUM"},
                                              {GameDifficulty::HARD, "HARD"},
                                              {GameDifficulty::HELL, "HELL"}})
