/*
 * Splits the asset list at commas: "a,b," gives "a", "b" and "", and empty text gives one empty
 * piece, so the result always has an element.
 */
#include "foundation/ConfigFighter.h"

std::vector<std::string> ConfigFighterRecord::GetLevelData() const {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t comma = level_data.find(',', start);
        parts.push_back(
            level_data.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}
