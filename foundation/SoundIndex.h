// The fighter's sound effects, one clip each ("Audio/Sfx/<name>").
#pragma once
#include <nlohmann/json.hpp>

enum class SoundIndex : int {
    None = 0,
    TELEPORT = 1,
    KI_CHARGE_START = 2,
    KI_CHARGE_LOOP = 3,
    JUMP = 4,
    ATK_1 = 5,
    ATK_2 = 6,
    ATK_3 = 7,
    HIT_1 = 8,
    HIT_2 = 9,
    HIT_3 = 10,
    HIT_4 = 11,
    HIT_5 = 12,
    NORMAL_SKILL = 13,
    FINAL_SKILL_CHARGE = 14,
    FINAL_SKILL_LAUNCH = 15,
    TRANSFORM = 16,
    COUNTER = 17,
    GROUND_SMASH = 18,
};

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
