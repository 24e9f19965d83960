// PROVISIONAL: owned by progress; replaced when the owner's version lands.
// The unit of a price or reward.
#pragma once
#include <nlohmann/json.hpp>

enum class CurrencyType : int32_t {
    VESKE = 0,
    DIAMOND = 1,
    ADS = 2,
    DIRECT_ADS = 3,
    COMMING_SOON = 4,
    NOEL_GIFT = 5
};

NLOHMANN_JSON_SERIALIZE_ENUM(CurrencyType, {{CurrencyType::VESKE, "VESKE"},
                                            {CurrencyType::DIAMOND, "DIAMOND"},
                                            {CurrencyType::ADS, "ADS"},
                                            {CurrencyType::DIRECT_ADS, "DIRECT_ADS"},
                                            {CurrencyType::COMMING_SOON, "COMMING_SOON"},
                                            {CurrencyType::NOEL_GIFT, "NOEL_GIFT"}})
