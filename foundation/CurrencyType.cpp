/*
 * Gives each currency its enumerator name as text. A value outside the enum, such as one cast from
 * an unlisted integer, matches no case and comes out as "UNKNOWN".
 */
#include "foundation/CurrencyType.h"

const char* CurrencyName(CurrencyType t) {
    switch (t) {
    case CurrencyType::VESKE:
        return "VESKE";
    case CurrencyType::DIAMOND:
        return "DIAMOND";
    case CurrencyType::ADS:
        return "ADS";
    case CurrencyType::DIRECT_ADS:
        return "DIRECT_ADS";
    case CurrencyType::COMMING_SOON:
        return "COMMING_SOON";
    case CurrencyType::NOEL_GIFT:
        return "NOEL_GIFT";
    }
    return "UNKNOWN";
}
