/*
 * Turns the text of a battle request into a BattleRequest and back. Parse cuts the text at commas
 * and each item at its first equals sign, and ReadItem then fills the matching field or returns a
 * message; the first message ends the parse. Keys that are not built in go to the installed
 * practice check, so that has to be set before a text with practice options is parsed.
 */
#include "boot/BootOptions.h"

#include <algorithm>

#include "foundation/GameDifficultyJson.h"
#include "foundation/GameModeJson.h"

#include <charconv>

namespace {

// The whole string has to be the number: "12" gives 12, while "12x", "+5", an empty string and a
// value too large for int give nothing.
std::optional<int> ToInt(const std::string& s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// A number is tried first and settles the matter: with a count of 4, "3" is taken and "4" is
// refused without a look at the names. Other text is compared, case included, with the JSON
// spelling of the values 0 to count - 1, so the enum has to be numbered from 0 without gaps.
template <class E> std::optional<E> ToEnum(const std::string& s, int count) {
    if (auto n = ToInt(s)) {
        if (*n >= 0 && *n < count) return static_cast<E>(*n);
        return std::nullopt;
    }
    for (int i = 0; i < count; ++i) {
        sky::Json name = static_cast<E>(i);
        if (name.get<std::string>() == s) return static_cast<E>(i);
    }
    return std::nullopt;
}

// Built on first use, so a check can be installed even from another file's static initialiser.
BattleRequest::PracticeCheck& PracticeCheckSlot() {
    static BattleRequest::PracticeCheck check;
    return check;
}

} // namespace

void BattleRequest::SetPracticeCheck(PracticeCheck check) {
    PracticeCheckSlot() = std::move(check);
}

namespace {

// "power+hp", "ki", "none": the boosters a battle starts with; false on a name that is none.
bool ReadBoosts(const std::string& value, BattleRequest& req) {
    // Cleared first, so a repeated key replaces the earlier one: "boost=power,boost=hp" leaves
    // only hp on.
    req.boostPower = req.boostHp = req.boostKi = false;
    size_t b = 0;
    // An empty value skips the loop and means no boosters. The test is <= so that "power+" still
    // reads the empty name after its plus, at position 6 of 6, and is refused.
    while (!value.empty() && b <= value.size()) {
        size_t plus = value.find('+', b);
        std::string name = value.substr(b, plus == std::string::npos ? std::string::npos : plus - b);
        if (name == "power")
            req.boostPower = true;
        else if (name == "hp")
            req.boostHp = true;
        else if (name == "ki")
            req.boostKi = true;
        else if (name != "none")
            return false;
        if (plus == std::string::npos) break;
        b = plus + 1;
    }
    return true;
}

// One key=value of a battle request; the message when it does not read, empty when it does.
std::string ReadItem(const std::string& key, const std::string& value, BattleRequest& req) {
    auto badValue = [&](const char* expected) {
        return "--battle: " + key + "=\"" + value + "\": expected " + expected;
    };
    if (key == "player" || key == "npc" || key == "map") {
        auto n = ToInt(value);
        if (!n || *n < 0) return badValue("a row number (0 or more)");
        (key == "player" ? req.player : key == "npc" ? req.npc : req.map) = *n;
    } else if (key == "mode") {
        // Training is stored as "TRANING"; the word spelt properly is taken too.
        auto m = ToEnum<GameMode>(value == "TRAINING" ? "TRANING" : value, 4);
        if (!m) return badValue("ARCADE, VERSUS, SURVIVAL, TRAINING or 0-3");
        req.mode = *m;
    } else if (key == "difficulty") {
        auto d = ToEnum<GameDifficulty>(value, 4);
        if (!d) return badValue("EASY, MEDIUM, HARD, HELL or 0-3");
        req.difficulty = *d;
    } else if (key == "p2") {
        if (value != "human" && value != "cpu") return badValue("human or cpu");
        req.p2Human = value == "human";
    } else if (key == "boost") {
        if (!ReadBoosts(value, req)) return badValue("power, hp and/or ki joined by +");
    } else if (std::string err; PracticeCheckSlot() && PracticeCheckSlot()(key, value, err)) {
        // The check knows the key; a message in err means that it refuses the value. Accepted
        // pairs are appended, so a repeated option is kept twice.
        if (!err.empty()) return "--battle: " + err;
        req.practice.emplace_back(key, value);
    } else {
        return "--battle: unknown key \"" + key +
               "\" (player, npc, map, mode, difficulty, boost, p2, or a practice option)";
    }
    return {};
}

} // namespace

sky::Result<BattleRequest> BattleRequest::Parse(const std::string& text) {
    using R = sky::Result<BattleRequest>;
    BattleRequest req;
    size_t pos = 0;
    // An empty text leaves every default in place. A trailing comma puts pos at the text's size,
    // and the empty item found there is refused as not being key=value.
    while (pos <= text.size() && !text.empty()) {
        size_t comma = text.find(',', pos);
        std::string item = text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        size_t eq = item.find('=');
        if (eq == std::string::npos) return R::Fail("--battle: \"" + item + "\" is not key=value");
        if (std::string error = ReadItem(item.substr(0, eq), item.substr(eq + 1), req); !error.empty())
            return R::Fail(error);
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    // Tested after the loop because the keys come in any order: in "p2=human,mode=ARCADE" the mode
    // is not yet known when p2 is read.
    if (req.p2Human && req.mode != GameMode::VERSUS)
        return R::Fail("--battle: p2=human: a second player fights in VERSUS only");
    return req;
}

// Player, npc, map, mode and difficulty are written even at their defaults; boosters, p2 and
// practice options only when set. Mode and difficulty use their JSON spelling, which is what
// ToEnum compares against, so Parse can read them back.
std::string BattleRequest::ToString() const {
    std::string boosts;
    auto add = [&](bool on, const char* n) {
        if (!on) return;
        if (!boosts.empty()) boosts += "+";
        boosts += n;
    };
    add(boostPower, "power");
    add(boostHp, "hp");
    add(boostKi, "ki");
    std::string s = "player=" + std::to_string(player) + ",npc=" + std::to_string(npc) +
                    ",map=" + std::to_string(map) + ",mode=" + sky::Json(mode).get<std::string>() +
                    ",difficulty=" + sky::Json(difficulty).get<std::string>();
    if (!boosts.empty()) s += ",boost=" + boosts;
    if (p2Human) s += ",p2=human";
    for (const auto& [k, v] : practice)
        s += "," + k + "=" + v;
    return s;
}
