// The names SoundIndex values have in the data files, the stored records and the events.
#pragma once
#include <nlohmann/json.hpp>

#include "foundation/SoundIndex.h"

// Generates the to_json and from_json pair that maps each SoundIndex value to its name and back,
// so the JSON text does not depend on the numbers. Matching is exact: "JUMP" reads as value 4,
// while "jump" matches no row. Whatever matches no row falls back to the first one without an
// error, so None has to stay on top. A new enumerator needs a row here too, or it is written as
// "None". The macro stands in the enum's own namespace because the library finds the functions
// through the type.
NLOHMANN_JSON_SERIALIZE_ENUM(SoundIndex, {
                                             {SoundIndex::None, "None"},
                                             {SoundIndex::TELEPORT, "TELEPORT"},
                                             {SoundIndex::KI_CHARGE_START, "KI_CHARGE_START"},
                                             {SoundIndex::KI_CHARGE_LOOP, "KI_CHARGE_LOOP"},
                                             {SoundIndex::JUMP, "JUMP"},
                                             {SoundIndex::ATK_1, "ATK_1"},
                                             {SoundIndex::ATK_2, "ATK_2"},
                                             {SoundIndex::ATK_3, "ATK_3"},
                                             {SoundIndex::HIT_1, "HIT_1"},
                                             {SoundIndex::HIT_2, "HIT_2"},
                                             {SoundIndex::HIT_3, "HIT_3"},
                                             {SoundIndex::HIT_4, "HIT_4"},
                                             {SoundIndex::HIT_5, "HIT_5"},
                                             {SoundIndex::NORMAL_SKILL, "NORMAL_SKILL"},
                                             {SoundIndex::FINAL_SKILL_CHARGE, "FINAL_SKILL_CHARGE"},
                                             {SoundIndex::FINAL_SKILL_LAUNCH, "FINAL_SKILL_LAUNCH"},
                                             {SoundIndex::TRANSFORM, "TRANSFORM"},
                                             {SoundIndex::COUNTER, "COUNTER"},
                                             {SoundIndex::GROUND_SMASH, "GROUND_SMASH"},
                                         })
