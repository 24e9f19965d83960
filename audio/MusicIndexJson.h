// The names MusicIndex values have in the data files, the stored records and the events.
#pragma once
#include <nlohmann/json.hpp>

#include "audio/MusicIndex.h"

NLOHMANN_JSON_SERIALIZE_ENUM(MusicIndex, {
                                             {MusicIndex::None, "None"},
                                             {MusicIndex::MAIN, "MAIN"},
                                             {MusicIndex::ARCADE, "ARCADE"},
                                             {MusicIndex::VERUS, "VERUS"},
                                             {MusicIndex::PREPARE, "PREPARE"},
                                             {MusicIndex::BATTLE, "BATTLE"},
                                         })
