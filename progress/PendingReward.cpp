/*
 * Turns a reward into JSON and back, and draws the ids that tell rewards apart. FromJson takes all
 * or nothing: one wrong member refuses the whole entry, while unknown members are ignored.
 */
#include "progress/PendingReward.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <random>

using nlohmann::ordered_json;

ordered_json PendingReward::ToJson() const {
    ordered_json j;
    j["id"] = id;
    j["Diamond"] = Diamond;
    j["Fighter"] = Fighter;
    return j;
}

std::optional<PendingReward> PendingReward::FromJson(const ordered_json& j) {
    if (!j.is_object()) return std::nullopt;
    auto id = j.find("id");
    auto diamond = j.find("Diamond");
    auto fighters = j.find("Fighter");
    if (id == j.end() || !id->is_string() || diamond == j.end() || !diamond->is_number_integer() ||
        fighters == j.end() || !fighters->is_array())
        return std::nullopt;
    PendingReward r;
    r.id = id->get<std::string>();
    bool idOk = !r.id.empty() && r.id.size() <= 32 && std::all_of(r.id.begin(), r.id.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
    if (!idOk) return std::nullopt;
    // Split by signedness because a number above INT64_MAX would turn negative when read as
    // int64_t. 2147483647 passes; 2147483648 and -1 are refused.
    if (diamond->is_number_unsigned() ? diamond->get<uint64_t>() > uint64_t(INT32_MAX)
                                      : (diamond->get<int64_t>() < 0 || diamond->get<int64_t>() > INT32_MAX))
        return std::nullopt;
    r.Diamond = int32_t(diamond->get<int64_t>());
    for (const auto& name : *fighters) {
        if (!name.is_string()) return std::nullopt;
        r.Fighter.push_back(name.get<std::string>());
    }
    return r;
}

std::string PendingReward::NewId() {
    std::random_device source;
    // Two 32-bit draws fill the 64 bits, high half first. Zero padding keeps the text at 16
    // digits, so it fits the 32-character limit in FromJson.
    uint64_t v = (uint64_t(source()) << 32) ^ uint64_t(source());
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}
