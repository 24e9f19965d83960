// One record per (mode, difficulty), keyed by mode + 4 x difficulty.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/BNDataTable.h"
#include "foundation/GameDifficultyJson.h"
#include "foundation/GameModeJson.h"

struct ConfigGameModeRecord {
    int32_t id = 0;
    std::string name;   // shown followed by " MODE"
    int32_t reward = 0; // base Vesk reward of one match
    int32_t limit_time = 0;
    std::string trainer_img;
    std::string rule;
    int32_t difficult = 0;

    GameDifficulty GetGameDifficulty() const { return static_cast<GameDifficulty>(difficult); }
    static int KeyOf(GameMode mode, GameDifficulty difficulty) {
        return static_cast<int>(mode) + 4 * static_cast<int>(difficulty);
    }
};
BN_RECORD(ConfigGameModeRecord, id, name, reward, limit_time, trainer_img, rule, difficult)

class ConfigGameMode : public BNDataTable<ConfigGameModeRecord> {};
