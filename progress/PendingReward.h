// A reward that reaches the progress record from another file: a redeemed gift code. Its answer
// is written first beside the code, in the save store, under a fresh id; the record then takes the
// reward and lists the id as applied, in one write. Whatever moment the game stops at, the next
// start finds either the code unused and nothing paid, or the reward listed and applies it if the
// record does not name its id yet: paid exactly once.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

struct PendingReward {
    std::string id;
    int32_t Diamond = 0;
    std::vector<std::string> Fighter;

    // {"id": "...", "Diamond": n, "Fighter": [...]}
    nlohmann::ordered_json ToJson() const;
    // nullopt when `j` is not such an object (an id of 1 to 32 letters and digits, a diamond
    // count from 0 up, names as text).
    static std::optional<PendingReward> FromJson(const nlohmann::ordered_json& j);
    // 16 hexadecimal digits from the operating system's random source: unique across launches,
    // and drawn apart from the game's seeded random numbers, which replays depend on.
    static std::string NewId();

    bool operator==(const PendingReward&) const = default;
};
