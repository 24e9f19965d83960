// Music tracks, one loop each ("Audio/Music/<name>").
#pragma once
#include <nlohmann/json.hpp>

// The names are what JSON stores, VERUS included, so changing a string below would leave existing
// data unmatched.
enum class MusicIndex : int { None = -1, MAIN = 0, ARCADE = 1, VERUS = 2, PREPARE = 3, BATTLE = 4 };

// Unmatched text is read as the first pair, so None must stay at the top.
NLOHMANN_JSON_SERIALIZE_ENUM(MusicIndex, {
                                             {MusicIndex::None, "None"},
                                             {MusicIndex::MAIN, "MAIN"},
                                             {MusicIndex::ARCADE, "ARCADE"},
                                             {MusicIndex::VERUS, "VERUS"},
                                             {MusicIndex::PREPARE, "PREPARE"},
                                             {MusicIndex::BATTLE, "BATTLE"},
                                         })
