/*
 * Turns the training settings to and from text, for the preference store, start-up requests and
 * scripts. Apply is the one place that reads a value: the start-up check runs it on a scratch
 * object, and FromJson feeds it the stored fields. What ToJson writes must therefore stay readable
 * by Apply, or a saved setting falls back to its default on the next Load.
 */
#include "training/PracticeOptions.h"

#include <algorithm>
#include <optional>

#include "boot/BootOptions.h"
#include "foundation/GameDifficultyJson.h"
#include "platform/Json.h"
#include "platform/Prefs.h"

namespace {

// A battle request given at start-up may carry the training room's options.
const bool practiceCheckInstalled =
    (BattleRequest::SetPracticeCheck(
         [](const std::string& key, const std::string& value, std::string& error) {
             const auto& keys = PracticeOptions::Keys();
             // An unknown key returns false, while a known key returns true even when its value is
             // bad, with the reason left in error. Trying the value on a scratch object keeps the
             // check from changing any settings.
             if (std::find(keys.begin(), keys.end(), key) == keys.end()) return false;
             PracticeOptions check;
             error = check.Apply(key, value);
             return true;
         }),
     true);

constexpr const char* kPrefKey = "PracticeOptions";

struct Named {
    const char* name;
    int value;
};
// DummyName uses the enum value as an index into this table, so the entries must stay in the order
// of DummyMode. kEnergies is tied to EnergyMode in the same way.
constexpr Named kDummies[] = {{"stand", 0}, {"block", 1}, {"blockAfterFirst", 2}, {"counter", 3},
                              {"jump", 4},  {"ai", 5},    {"playback", 6}};
constexpr Named kEnergies[] = {{"normal", 0}, {"unlimited", 1}, {"refill", 2}};
constexpr Named kLevels[] = {{"EASY", 0}, {"MEDIUM", 1}, {"HARD", 2}, {"HELL", 3}};

template <size_t N> int Find(const Named (&table)[N], const std::string& s) {
    for (const Named& n : table)
        if (s == n.name) return n.value;
    return -1;
}

std::optional<bool> ToBool(const std::string& s) {
    if (s == "1" || s == "on" || s == "true") return true;
    if (s == "0" || s == "off" || s == "false") return false;
    return std::nullopt;
}

} // namespace

const char* PracticeOptions::DummyName(DummyMode m) {
    return kDummies[static_cast<int>(m)].name;
}

const char* PracticeOptions::EnergyName(EnergyMode m) {
    return kEnergies[static_cast<int>(m)].name;
}

const std::vector<std::string>& PracticeOptions::Keys() {
    static const std::vector<std::string> keys = {"practice", "dummyLevel", "energy",      "refill",
                                                  "hitboxes", "inputs",     "damagePanel", "speed"};
    return keys;
}

// A field is assigned after its value has been recognised, so a refused text leaves the object as
// it was. The message repeats the input: speed with value 3 gives speed="3": expected 1, 1/2 or
// 1/4.
std::string PracticeOptions::Apply(const std::string& key, const std::string& value) {
    auto bad = [&](const char* expected) { return key + "=\"" + value + "\": expected " + expected; };
    if (key == "practice") {
        int d = Find(kDummies, value);
        if (d < 0) return bad("stand, block, blockAfterFirst, counter, jump, ai or playback");
        dummy = static_cast<DummyMode>(d);
    } else if (key == "dummyLevel") {
        int d = Find(kLevels, value);
        // A single digit is taken as the level's number, so "3" means HELL, while "4" and "10" are
        // refused.
        if (d < 0 && value.size() == 1 && value[0] >= '0' && value[0] <= '3') d = value[0] - '0';
        if (d < 0) return bad("EASY, MEDIUM, HARD, HELL or 0-3");
        dummyLevel = static_cast<GameDifficulty>(d);
    } else if (key == "energy") {
        int e = Find(kEnergies, value);
        if (e < 0) return bad("normal, unlimited or refill");
        energy = static_cast<EnergyMode>(e);
    } else if (key == "speed") {
        // The bare divisor is accepted too, because the practice panel passes 1, 2 or 4 while
        // ToJson writes 1/2 or 1/4.
        if (value == "1")
            slowDown = 1;
        else if (value == "1/2" || value == "2")
            slowDown = 2;
        else if (value == "1/4" || value == "4")
            slowDown = 4;
        else
            return bad("1, 1/2 or 1/4");
    } else if (key == "refill" || key == "hitboxes" || key == "inputs" || key == "damagePanel") {
        auto b = ToBool(value);
        if (!b) return bad("1 or 0");
        (key == "refill"     ? refillHealth
         : key == "hitboxes" ? hitboxes
         : key == "inputs"   ? inputDisplay
                             : damagePanel) = *b;
    } else {
        return "unknown practice key \"" + key + "\"";
    }
    return {};
}

sky::Json PracticeOptions::ToJson() const {
    std::string speed = slowDown == 1 ? "1" : "1/" + std::to_string(slowDown);
    return {{"practice", DummyName(dummy)}, {"dummyLevel", sky::Json(dummyLevel)},
            {"energy", EnergyName(energy)}, {"refill", refillHealth},
            {"hitboxes", hitboxes},         {"inputs", inputDisplay},
            {"damagePanel", damagePanel},   {"speed", speed}};
}

// Goes through Apply, so stored text meets the same checks as typed text. Booleans become 1 or 0;
// numbers, nulls and nested values are skipped.
void PracticeOptions::FromJson(const sky::Json& j) {
    if (!j.is_object()) return;
    for (auto it = j.begin(); it != j.end(); ++it) {
        std::string v;
        if (it->is_string())
            v = it->get<std::string>();
        else if (it->is_boolean())
            v = it->get<bool>() ? "1" : "0";
        else
            continue;
        PracticeOptions copy = *this;
        if (copy.Apply(it.key(), v).empty()) *this = copy;
    }
}

PracticeOptions PracticeOptions::Load() {
    PracticeOptions o;
    // Stored text is outside input too: bounded like every other document.
    auto parsed = sky::ParseJson(sky::Prefs::GetString(kPrefKey, "{}"), kPrefKey, {sky::JsonBound::kPrefs});
    // Text that fails to parse becomes a discarded value, which is not an object, so FromJson
    // returns at once and the defaults stand.
    sky::Json j = parsed.ok() ? parsed.value() : sky::Json(sky::Json::value_t::discarded);
    o.FromJson(j);
    return o;
}

void PracticeOptions::Save() const {
    sky::Prefs::SetString(kPrefKey, ToJson().dump());
    sky::Prefs::Save();
}
