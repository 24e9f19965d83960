// Daily missions, addressed by row.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/BNDataTable.h"
#include "foundation/CurrencyTypeJson.h"

struct ConfigDailyMissionRecord {
    int32_t id = 0;
    std::string desciption; // the text shown for the mission
    int32_t target = 0;
    int32_t reward = 0;
    CurrencyType reward_type = CurrencyType::VESKE;
};
BN_RECORD(ConfigDailyMissionRecord, id, desciption, target, reward, reward_type)

class ConfigDailyMission : public BNDataTable<ConfigDailyMissionRecord> {};
