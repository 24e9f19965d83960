// The names GameDifficulty values have in the data files, the stored records and the events.
#pragma once
#include <nlohmann/json.hpp>

#include "foundation/GameDifficulty.h"

NLOHMANN_JSON_SERIALIZE_ENUM(GameDifficulty, {{GameDifficulty::EASY, "EASY"},
                                              {GameDifficulty::MEDIUM, "MEDIUM"},
                                              {GameDifficulty::HARD, "HARD"},
                                              {GameDifficulty::HELL, "HELL"}})
