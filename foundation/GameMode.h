// The kind of match: one fight, a chosen fight, five in a row, or practice.
#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>

enum class GameMode : int32_t { ARCADE = 0, VERSUS = 1, SURVIVAL = 2, TRANING = 3 };

NLOHMANN_JSON_SERIALIZE_ENUM(GameMode, {{GameMode::ARCADE, "ARCADE"},
                                        {GameMode::VERSUS, "VERSUS"},
                                        {GameMode::SURVIVAL, "SURVIVAL"},
                                        {GameMode::TRANING, "TRANING"}})
