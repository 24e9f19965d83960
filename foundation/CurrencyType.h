// The unit of a price or a reward. Data tables name the values ("VESKE", "DIAMOND", ...); the
// stored progress record never holds one.
#pragma once
#include <cstdint>

#include <nlohmann/json.hpp>

enum class CurrencyType : int32_t {
    VESKE = 0,        // the soft currency Vesk
    DIAMOND = 1,      // diamonds
    ADS = 2,          // rewarded adverts watched in total
    DIRECT_ADS = 3,   // rewarded adverts watched for one particular fighter
    COMMING_SOON = 4, // not obtainable yet
    NOEL_GIFT = 5,    // granted by the seasonal gift
};

NLOHMANN_JSON_SERIALIZE_ENUM(CurrencyType, {
                                               {CurrencyType::VESKE, "VESKE"},
                                               {CurrencyType::DIAMOND, "DIAMOND"},
                                               {CurrencyType::ADS, "ADS"},
                                               {CurrencyType::DIRECT_ADS, "DIRECT_ADS"},
                                               {CurrencyType::COMMING_SOON, "COMMING_SOON"},
                                               {CurrencyType::NOEL_GIFT, "NOEL_GIFT"},
                                           })

// "VESKE", "DIAMOND", ... for logs and events.
const char* CurrencyName(CurrencyType t);
