// PROVISIONAL: owned by foundation; replaced when the owner's version lands.
// Stages, addressed by row (the stage index of the match state).
#pragma once
#include <cstdint>
#include <string>

#include "foundation/BNDataTable.h"

struct ConfigBattleMapRecord {
    int32_t id = 0;
    std::string name;
    std::string map_asset; // the battle loads "Map/" + map_asset
};
BN_RECORD(ConfigBattleMapRecord, id, name, map_asset)

class ConfigBattleMap : public BNDataTable<ConfigBattleMapRecord> {};
