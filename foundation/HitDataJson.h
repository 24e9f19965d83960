// The names of the hit kinds, directions and attack indexes in the data files and the events.
#pragma once
#include <nlohmann/json.hpp>

#include "foundation/HitData.h"

// In each of these tables the first pair doubles as the fallback: the library's conversion gives
// it for a name or value that is not listed, without raising an error. A misspelt hit type read
// directly from JSON thus becomes Normal, a direction Horizontal and an index NONE. EnumFromName
// detects this by converting back: "Hrad" yields Normal, whose name differs from "Hrad", so it
// returns false. Keep the first pairs in place, and add a pair for each new enumerator, or it will
// be written under the fallback's name.
NLOHMANN_JSON_SERIALIZE_ENUM(HitType, {{HitType::Normal, "Normal"},
                                       {HitType::Hard, "Hard"},
                                       {HitType::Broken, "Broken"}})

NLOHMANN_JSON_SERIALIZE_ENUM(HitDirection, {{HitDirection::Horizontal, "Horizontal"},
                                            {HitDirection::Vertical, "Vertical"},
                                            {HitDirection::None, "None"}})

NLOHMANN_JSON_SERIALIZE_ENUM(HitDataIndexName,
                             {
                                 {HitDataIndexName::NONE, "NONE"},
                                 {HitDataIndexName::ATK_COMBO_1, "ATK_COMBO_1"},
                                 {HitDataIndexName::ATK_COMBO_2, "ATK_COMBO_2"},
                                 {HitDataIndexName::ATK_COMBO_3, "ATK_COMBO_3"},
                                 {HitDataIndexName::ATK_COMBO_4, "ATK_COMBO_4"},
                                 {HitDataIndexName::NORMAL_MOVE, "NORMAL_MOVE"},
                                 {HitDataIndexName::ULTIMATE_MOVE_0, "ULTIMATE_MOVE_0"},
                                 {HitDataIndexName::SUPER_ATK_1, "SUPER_ATK_1"},
                                 {HitDataIndexName::SUPER_ATK_2, "SUPER_ATK_2"},
                                 {HitDataIndexName::SUPER_ATK_PUSH, "SUPER_ATK_PUSH"},
                                 {HitDataIndexName::DASH_ATK, "DASH_ATK"},
                                 {HitDataIndexName::COUNTER, "COUNTER"},
                                 {HitDataIndexName::COUNTER_ATK, "COUNTER_ATK"},
                                 {HitDataIndexName::ULTIMATE_MOVE_1, "ULTIMATE_MOVE_1"},
                                 {HitDataIndexName::ULTIMATE_MOVE_LOSE, "ULTIMATE_MOVE_LOSE"},
                             })
