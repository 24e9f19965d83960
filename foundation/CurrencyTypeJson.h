// The names CurrencyType values have in the data files, the stored records and the events.
#pragma once
#include <nlohmann/json.hpp>

#include "foundation/CurrencyType.h"

NLOHMANN_JSON_SERIALIZE_ENUM(CurrencyType, {
                                               {CurrencyType::VESKE, "VESKE"},
                                               {CurrencyType::DIAMOND, "DIAMOND"},
                                               {CurrencyType::ADS, "ADS"},
                                               {CurrencyType::DIRECT_ADS, "DIRECT_ADS"},
                                               {CurrencyType::COMMING_SOON, "COMMING_SOON"},
                                               {CurrencyType::NOEL_GIFT, "NOEL_GIFT"},
                                           })
