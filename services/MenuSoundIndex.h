// Interface sounds, one clip each ("Audio/Menu/<name>").
#pragma once
#include <nlohmann/json.hpp>

// None lies outside 0 to 5, so it can stand for no sound without taking a clip's number.
enum class MenuSoundIndex : int { None = -1, BACK = 0, FIGHT = 1, READY = 2, KO = 3, CLICK = 4, CHOOSE = 5 };

// JSON holds the names, not the numbers. Text that matches no name is read as the first pair, so
// None has to stay first.
NLOHMANN_JSON_SERIALIZE_ENUM(MenuSoundIndex, {
                                                 {MenuSoundIndex::None, "None"},
                                                 {MenuSoundIndex::BACK, "BACK"},
                                                 {MenuSoundIndex::FIGHT, "FIGHT"},
                                                 {MenuSoundIndex::READY, "READY"},
                                                 {MenuSoundIndex::KO, "KO"},
                                                 {MenuSoundIndex::CLICK, "CLICK"},
                                                 {MenuSoundIndex::CHOOSE, "CHOOSE"},
                                             })
