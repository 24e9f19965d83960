// Reading the gift-code service's answers, and which codes may be sent to it at all. Kept apart
// from the service so the reader can be exercised (and fuzzed) without the engine.
#include <nlohmann/json.hpp>

#include <algorithm>

#include "platform/Json.h"
#include "progress/GiftCodes.h"

using nlohmann::ordered_json;

bool GiftCodes::IsWellFormedCode(const std::string& code) {
    if (code.size() != kCodeLength) return false;
    return std::all_of(code.begin(), code.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

std::optional<GiftCodes::GiftCodeReward> GiftCodes::ParseReward(const std::string& body, std::string* error) {
    auto fail = [&](const char* why) -> std::optional<GiftCodeReward> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (body.empty()) return fail("empty answer");
    // A key given twice is refused: which of the two the service meant cannot be told.
    auto parsed = sky::ParseJsonAs<ordered_json>(
        body, "the answer", {.maxBytes = sky::JsonBound::kGiftAnswer, .duplicateKeys = false});
    if (!parsed.ok())
        return fail(parsed.error().find("appears twice") != std::string::npos ? "the answer has a key twice"
                                                                              : "the answer is not JSON");
    const ordered_json& j = parsed.value();
    if (!j.is_object()) return fail("the answer is not a JSON object");
    GiftCodeReward r;
    if (auto it = j.find("UDID"); it != j.end() && !it->is_null()) {
        if (!it->is_string()) return fail("\"UDID\" is not text");
        r.UDID = it->get<std::string>();
    }
    if (auto it = j.find("Diamond"); it != j.end()) {
        if (!it->is_number_integer()) return fail("\"Diamond\" is not a whole number");
        if (it->is_number_unsigned() ? it->get<uint64_t>() > uint64_t(kMaxDiamond)
                                     : (it->get<int64_t>() < 0 || it->get<int64_t>() > kMaxDiamond))
            return fail("\"Diamond\" is out of range");
        r.Diamond = int32_t(it->get<int64_t>());
    }
    if (auto it = j.find("Fighter"); it != j.end() && !it->is_null()) {
        if (!it->is_array()) return fail("\"Fighter\" is not a list");
        if (it->size() > kMaxFighters) return fail("\"Fighter\" lists too many names");
        for (const auto& name : *it) {
            if (!name.is_string()) return fail("\"Fighter\" holds something other than names");
            const auto& text = name.get_ref<const std::string&>();
            if (text.empty() || text.size() > kMaxFighterNameLength)
                return fail("\"Fighter\" holds an empty or overlong name");
            if (std::find(r.Fighter.begin(), r.Fighter.end(), text) != r.Fighter.end())
                return fail("\"Fighter\" names a fighter twice");
            r.Fighter.push_back(text);
        }
    }
    return r;
}

bool GiftCodes::NamesKnownFighters(const GiftCodeReward& reward, const std::vector<std::string>& roster,
                                   std::string* error) {
    for (const auto& name : reward.Fighter)
        if (std::find(roster.begin(), roster.end(), name) == roster.end()) {
            if (error) *error = "\"Fighter\" names a fighter this game does not have";
            return false;
        }
    return true;
}
