// The roster: one record per fighter, addressed by row (the fighter index of the match state).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/BNDataTable.h"
#include "foundation/CurrencyTypeJson.h"

struct ConfigFighterRecord {
    std::string name;         // the fighter's key in the unlocked list and the saves; shown unless
                              // display_name says otherwise
    std::string display_name; // optional: the name the player reads when the key is not one
    std::string skin_name;    // skeleton skin used for menu portraits
    std::string image;        // avatar under "UI/MenuAvatar/"
    std::string level_data;   // comma-separated stat asset names, power level 0 first
    int32_t ai_level = 0;
    int32_t unlock_price = 0; // 0: not sold; > 0: price in price_type; < 0: not bought with currency
    CurrencyType price_type = CurrencyType::VESKE;

    // level_data split at every comma, pieces kept as written (no trimming, empty pieces kept).
    std::vector<std::string> GetLevelData() const;
    // The name every screen shows.
    const std::string& DisplayName() const { return display_name.empty() ? name : display_name; }
};
BN_RECORD(ConfigFighterRecord, name, display_name, skin_name, image, level_data, ai_level, unlock_price,
          price_type)

class ConfigFighter : public BNDataTable<ConfigFighterRecord> {};
