// The names MenuSoundIndex values have in the data files, the stored records and the events.
#pragma once
#include <nlohmann/json.hpp>

#include "audio/MenuSoundIndex.h"

NLOHMANN_JSON_SERIALIZE_ENUM(MenuSoundIndex, {
                                                 {MenuSoundIndex::None, "None"},
                                                 {MenuSoundIndex::BACK, "BACK"},
                                                 {MenuSoundIndex::FIGHT, "FIGHT"},
                                                 {MenuSoundIndex::READY, "READY"},
                                                 {MenuSoundIndex::KO, "KO"},
                                                 {MenuSoundIndex::CLICK, "CLICK"},
                                                 {MenuSoundIndex::CHOOSE, "CHOOSE"},
                                             })
