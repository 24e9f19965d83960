#include "progress/GameSaveData.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <charconv>
#include <limits>

#include "platform/Json.h"
#include "progress/DateTimeHelper.h"

using nlohmann::ordered_json;
using json = nlohmann::ordered_json;

GameSaveData::GameSaveData() : lastFreeCasino(DateTimeHelper::GetTimeNow().AddYears(-1)) {}

// Resets only the fields named here; totalAdsWatched, the boosts, the missions and lastLogin, for
// example, keep what they held. The free fighters replace the unlocked list rather than joining
// it.
void GameSaveData::InitData(const std::vector<std::string>& freeFighters) {
    vesk = 0;
    diamond = 0;
    dayLogin = 0;
    rewardVideoView = 0;
    lastHeroChoose = 0;
    playedDay = 0;
    lastFreeCasino = DateTimeHelper::GetTimeNow().AddYears(-1);
    unlockCharacter = freeFighters;
}

std::string GameSaveData::ToText() const {
    // Gives one line of text. Bytes that are not valid UTF-8 are replaced, where the default
    // handler would throw.
    return ToJson().dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

ordered_json GameSaveData::ToJson() const {
    ordered_json tasks = ordered_json::object();
    for (const auto& [id, task] : dailyTask)
        tasks[std::to_string(id)] = ordered_json{{"number", task.number_}, {"isClaimed", task.isClaimed_}};
    ordered_json j;
    j["codeVersion"] = codeVersion;
    j["unlockCharacter"] = unlockCharacter;
    j["vesk"] = vesk;
    j["diamond"] = diamond;
    j["dayLogin"] = dayLogin;
    j["playedDay"] = playedDay;
    j["ratingCounter"] = ratingCounter;
    j["rewardVideoView"] = rewardVideoView;
    j["doubleDailyTaskReward"] = doubleDailyTaskReward;
    j["refreshDailyTaskReward"] = refreshDailyTaskReward;
    j["tolmirAdsWatched"] = tolmirAdsWatched;
    j["orventAdsWatched"] = orventAdsWatched;
    j["tolmir3AdsWatched"] = tolmir3AdsWatched;
    j["blueMorvakAdsWatched"] = blueMorvakAdsWatched;
    j["totalAdsWatched"] = totalAdsWatched;
    j["boostPower"] = boostPower;
    j["boostHp"] = boostHp;
    j["boostKi"] = boostKi;
    j["dailyTask"] = std::move(tasks);
    j["gameDifficult"] = gameDifficulty;
    j["lastHeroChoose"] = lastHeroChoose;
    j["lastLogin"] = lastLogin.ToRoundTrip();
    j["lastFreeCasino"] = lastFreeCasino.ToRoundTrip();
    // Only while a reward from another file is being settled, so most records never carry it.
    if (!appliedRewards.empty()) j["appliedRewards"] = appliedRewards;
    if (pendingPrize)
        j["pendingPrize"] = {{"vesk", pendingPrize->vesk},
                             {"diamond", pendingPrize->diamond},
                             {"fighter", pendingPrize->fighter}};
    if (unclaimedReward > 0) j["unclaimedReward"] = unclaimedReward;
    if (!fightPrepaid.Empty())
        j["fightPrepaid"] = {{"diamond", fightPrepaid.diamond},
                             {"boostPower", fightPrepaid.boostPower},
                             {"boostHp", fightPrepaid.boostHp},
                             {"boostKi", fightPrepaid.boostKi}};
    return j;
}

namespace {

// Integral numbers within 32 bits; a float is taken when it holds a whole number (other writers
// may write 5.0).
bool ReadInt(const json& v, int32_t& out) {
    if (v.is_number_integer()) {
        // Unsigned values are handled first because is_number_integer covers them too, and a huge
        // one read as int64_t could wrap into the accepted range.
        if (v.is_number_unsigned()) {
            auto u = v.get<uint64_t>();
            if (u > uint64_t(std::numeric_limits<int32_t>::max())) return false;
            out = int32_t(u);
            return true;
        }
        auto i = v.get<int64_t>();
        if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) return false;
        out = int32_t(i);
        return true;
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        // The negated form also refuses NaN, and the range is settled before the cast to int64_t,
        // which is undefined for values that do not fit. 5.0 gives 5; 5.5 is refused.
        if (!(d >= double(std::numeric_limits<int32_t>::min()) &&
              d <= double(std::numeric_limits<int32_t>::max())) ||
            d != double(int64_t(d)))
            return false;
        out = int32_t(d);
        return true;
    }
    return false;
}

bool ReadDate(const json& v, DateTime& out) {
    if (!v.is_string()) return false;
    auto d = DateTime::Parse(v.get_ref<const std::string&>());
    if (!d) return false;
    // Every date of the record is local time; a UTC text from another writer keeps its instant.
    out = d->kind == DateTime::Kind::Utc ? d->ToLocal() : *d;
    return true;
}

bool ReadTask(const json& v, DailyTaskData& out) {
    if (!v.is_object()) return false;
    // Filled aside and copied at the end, so a bad member leaves out untouched; absent members
    // keep the defaults of DailyTaskData.
    DailyTaskData t;
    if (auto it = v.find("number"); it != v.end() && !ReadInt(*it, t.number_)) return false;
    if (auto it = v.find("isClaimed"); it != v.end()) {
        if (!it->is_boolean()) return false;
        t.isClaimed_ = it->get<bool>();
    }
    out = t;
    return true;
}

bool ParseId(const std::string& s, int32_t& out) {
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = s.data() + s.size();
    auto [p, ec] = std::from_chars(b, e, out);
    // The whole key must be consumed, so 12abc fails, as does a number beyond 32 bits. A minus
    // sign is accepted, a plus sign or leading space is not.
    return ec == std::errc() && p == e;
}

} // namespace

GameSaveData::ReadResult GameSaveData::ReadText(const std::string& text) {
    // Text that CheckJsonBounds objects to is not parsed. It becomes a discarded value, which is
    // also what the parser returns for bad syntax with exceptions off, so both end in the same
    // error.
    json j = sky::CheckJsonBounds(text, "", {sky::JsonBound::kPrefs})
                 ? json(json::value_t::discarded)
                 : json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) {
        ReadResult r;
        r.errors.push_back("the text is not JSON");
        return r;
    }
    return ReadJson(j);
}

GameSaveData::ReadResult GameSaveData::ReadJson(const json& j) {
    ReadResult r;
    if (!j.is_object()) {
        r.errors.push_back("the text is not a JSON object");
        return r;
    }
    r.usable = true;
    auto bad = [&](const char* key) {
        r.errors.push_back(fmt::format("member \"{}\" has the wrong type", key));
    };
    auto readInt = [&](const char* key, int32_t& field) {
        if (auto it = j.find(key); it != j.end() && !ReadInt(*it, field)) bad(key);
    };
    auto readBool = [&](const char* key, bool& field) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (it->is_boolean())
            field = it->get<bool>();
        else
            bad(key);
    };
    auto readDate = [&](const char* key, DateTime& field) {
        if (auto it = j.find(key); it != j.end() && !ReadDate(*it, field)) bad(key);
    };

    auto readNames = [&](const char* key, std::vector<std::string>& field) {
        auto it = j.find(key);
        if (it == j.end()) return;
        bool ok = it->is_array();
        std::vector<std::string> names;
        if (ok)
            for (const auto& n : *it) {
                if (!n.is_string()) {
                    ok = false;
                    break;
                }
                names.push_back(n.get<std::string>());
            }
        if (ok)
            field = std::move(names);
        else
            bad(key);
    };

    readInt("codeVersion", codeVersion);
    readNames("unlockCharacter", unlockCharacter);
    readInt("vesk", vesk);
    readInt("diamond", diamond);
    readInt("dayLogin", dayLogin);
    readInt("playedDay", playedDay);
    readInt("ratingCounter", ratingCounter);
    readInt("rewardVideoView", rewardVideoView);
    readBool("doubleDailyTaskReward", doubleDailyTaskReward);
    readBool("refreshDailyTaskReward", refreshDailyTaskReward);
    readInt("tolmirAdsWatched", tolmirAdsWatched);
    readInt("orventAdsWatched", orventAdsWatched);
    readInt("tolmir3AdsWatched", tolmir3AdsWatched);
    readInt("blueMorvakAdsWatched", blueMorvakAdsWatched);
    readInt("totalAdsWatched", totalAdsWatched);
    readInt("boostPower", boostPower);
    readInt("boostHp", boostHp);
    readInt("boostKi", boostKi);
    if (auto it = j.find("dailyTask"); it != j.end()) {
        if (it->is_object()) {
            DailyTaskMap tasks;
            for (const auto& [key, value] : it->items()) {
                int32_t id = 0;
                DailyTaskData t;
                if (ParseId(key, id) && ReadTask(value, t))
                    tasks[id] = t;
                else
                    r.errors.push_back(fmt::format("mission entry \"{}\" is unreadable", key));
            }
            dailyTask = std::move(tasks);
        } else {
            bad("dailyTask");
        }
    }
    readInt("gameDifficult", gameDifficulty);
    readInt("lastHeroChoose", lastHeroChoose);
    readDate("lastLogin", lastLogin);
    readDate("lastFreeCasino", lastFreeCasino);
    readNames("appliedRewards", appliedRewards);
    if (auto it = j.find("pendingPrize"); it != j.end()) {
        PendingPrize p;
        auto v = it->is_object() ? it->find("vesk") : it->end();
        auto d = it->is_object() ? it->find("diamond") : it->end();
        auto f = it->is_object() ? it->find("fighter") : it->end();
        if (it->is_object() && v != it->end() && ReadInt(*v, p.vesk) && p.vesk >= 0 && d != it->end() &&
            ReadInt(*d, p.diamond) && p.diamond >= 0 && f != it->end() && f->is_string()) {
            p.fighter = f->get<std::string>();
            pendingPrize = std::move(p);
        } else {
            bad("pendingPrize");
        }
    }
    if (auto it = j.find("unclaimedReward"); it != j.end()) {
        int32_t v = 0;
        if (ReadInt(*it, v) && v >= 0)
            unclaimedReward = v;
        else
            bad("unclaimedReward");
    }
    if (auto it = j.find("fightPrepaid"); it != j.end()) {
        // Every part a count of zero or more; a part left out counts as zero.
        FightPrepaid p;
        bool ok = it->is_object();
        for (auto [key, field] : {std::pair{"diamond", &p.diamond}, std::pair{"boostPower", &p.boostPower},
                                  std::pair{"boostHp", &p.boostHp}, std::pair{"boostKi", &p.boostKi}}) {
            if (!ok) break;
            auto f = it->find(key);
            if (f != it->end()) ok = ReadInt(*f, *field) && *field >= 0;
        }
        if (ok)
            fightPrepaid = p;
        else
            bad("fightPrepaid");
    }
    return r;
}
