// The unit of a price or a reward. Data tables name the values ("VESKE", "DIAMOND", ...); the
// stored progress record never holds one.
#pragma once
#include <cstdint>

enum class CurrencyType : int32_t {
    VESKE = 0,        // the soft currency Vesk
    DIAMOND = 1,      // diamonds
    ADS = 2,          // rewarded adverts watched in total
    DIRECT_ADS = 3,   // rewarded adverts watched for one particular fighter
    COMMING_SOON = 4, // not obtainable yet
    NOEL_GIFT = 5,    // granted by the seasonal gift
};

// "VESKE", "DIAMOND", ... for logs and events.
const char* CurrencyName(CurrencyType t);
