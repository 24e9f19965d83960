// PROVISIONAL: owned by foundation; replaced when the owner's version lands.
// One record per (mode, difficulty), keyed by mode + 4 x difficulty.
#pragma once
#include <cstdint>
#include <string>

#include "battle/GameDifficult.h"
#include "battle/GameMode.h"
#include "foundation/BNDataTable.h"

struct ConfigGameModeRecord {
    int32_t id = 0;
    std::string name;   // shown followed by " MODE"
    int32_t reward = 0; // base Vesk reward of one match
    int32_t limit_time = 0;
    std::string trainer_img;
    std::string rule;
    int32_t difficult = 0;

    GameDifficult GetGameDifficult() const { return static_cast<GameDifficult>(difficult); }
    static int KeyOf(GameMode mode, GameDifficult difficulty) {
        return static_cast<int>(mode) + 4 * static_cast<int>(difficulty);
    }
};
BN_RECORD(ConfigGameModeRecord, id, name, reward, limit_time, trainer_img, rule, difficult)

class ConfigGameMode : public BNDataTable<ConfigGameModeRecord> {};
