// The names GameMode values have in the data files, the stored records and the events.
#pragma once
#include <nlohmann/json.hpp>

#include "foundation/GameMode.h"

NLOHMANN_JSON_SERIALIZE_ENUM(GameMode, {{GameMode::ARCADE, "ARCADE"},
                                        {GameMode::VERSUS, "VERSUS"},
                                        {GameMode::SURVIVAL, "SURVIVAL"},
                                        {GameMode::TRAINING, "TRANING"}})
