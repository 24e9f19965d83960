/*
 * Turns stat JSON into records and back through each record's Visit method, which names its keys
 * once for two visitors: Reader fills the fields, Writer builds JSON from them. ParseCharacterInfo
 * reads the whole record, then checks sizes and minimums, then walks the raw document for
 * out-of-range numbers, stopping at the first problem. LoadCharacterInfo puts a cache in front of
 * that, keyed by name and valid for one asset generation. The from_json and to_json hooks use the
 * same visitors without those later checks.
 */
#include "foundation/CharacterInfo.h"

#include <fmt/format.h>

#include <optional>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>

#include "foundation/EnumName.h"
#include "foundation/HitDataJson.h"
#include "foundation/SoundIndexJson.h"
#include "platform/Assets.h"
#include "platform/JsonValue.h"

namespace {

template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};

// Reads records field by field without throwing; the first error wins and names its key path.
class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // Visit calls back into Req and Opt, which read from obj_ and path_, so both are set for this
    // record and put back afterwards. Without that, the fields that follow a nested record would
    // be looked up in the nested object.
    template <class T> void Record(const nlohmann::json& j, T& rec, const std::string& path) {
        if (!ok()) return;
        if (!j.is_object()) return Fail(path, "expected an object");
        const nlohmann::json* saved = obj_;
        std::string savedPath = path_;
        obj_ = &j;
        path_ = path;
        rec.Visit(*this);
        obj_ = saved;
        path_ = savedPath;
    }

    template <class T> void Req(const char* key, T& out) { Field(key, out, true); }
    template <class T> void Opt(const char* key, T& out) { Field(key, out, false); }

private:
    std::string Join(const char* key) const { return path_.empty() ? key : path_ + "." + key; }
    void Fail(const std::string& path, const std::string& why) {
        if (ok()) error_ = fmt::format("{}: key '{}': {}", file_, path.empty() ? "(root)" : path, why);
    }

    template <class T> void Field(const char* key, T& out, bool required) {
        if (!ok()) return;
        auto it = obj_->find(key);
        // An optional key that is absent or null leaves the field at its existing value. A null
        // under a required key does not count as missing; it goes on to the type checks in Value.
        if (it == obj_->end() || (!required && it->is_null())) {
            if (required) Fail(Join(key), "missing");
            return;
        }
        Value(*it, out, Join(key));
    }

    // Picks the way to read at compile time from the field's C++ type. Whatever matches none of
    // the earlier branches is taken as a nested record, so such a type must have a Visit method.
    template <class T> void Value(const nlohmann::json& v, T& out, const std::string& path) {
        if constexpr (IsVector<T>::value) {
            if (!v.is_array()) return Fail(path, "expected an array");
            // Clearing first makes resize build fresh elements, so optional fields absent from the
            // JSON get their defaults and not values left from an earlier read.
            out.clear();
            out.resize(v.size());
            for (size_t i = 0; i < v.size() && ok(); ++i)
                Value(v[i], out[i], fmt::format("{}[{}]", path, i));
        } else if constexpr (std::is_enum_v<T>) {
            if (!v.is_string()) return Fail(path, "expected a value name (string)");
            if (!EnumFromName(v.get<std::string>(), out))
                Fail(path, "unknown value \"" + v.get<std::string>() + "\"");
        } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string> ||
                             std::is_same_v<T, sky::Vec2> || std::is_same_v<T, sky::Vec3> ||
                             std::is_same_v<T, sky::Color>) {
            if (const char* expected = sky::ReadJsonValue(v, out))
                Fail(path, std::string("expected ") + expected);
        } else {
            Record(v, out, path);
        }
    }

    std::string file_;
    std::string error_;
    const nlohmann::json* obj_ = nullptr;
    std::string path_;
};

// Writes records back to JSON with the same keys (tests, dumps, tools).
class Writer {
public:
    explicit Writer(nlohmann::json& j) : j_(j) { j_ = nlohmann::json::object(); }
    template <class T> void Req(const char* key, const T& v) { j_[key] = ToJson(v); }
    // Optional fields are written even at their defaults, so the output holds every key that Visit
    // names.
    template <class T> void Opt(const char* key, const T& v) { j_[key] = ToJson(v); }

    template <class T> static nlohmann::json ToJson(const T& v) {
        if constexpr (IsVector<T>::value) {
            nlohmann::json a = nlohmann::json::array();
            for (auto& e : v)
                a.push_back(ToJson(e));
            return a;
        } else if constexpr (std::is_same_v<T, sky::Vec2> || std::is_same_v<T, sky::Vec3> ||
                             std::is_same_v<T, sky::Color>) {
            nlohmann::json out;
            sky::to_json(out, v);
            return out;
        } else if constexpr (std::is_enum_v<T> || std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
            return nlohmann::json(v);
        } else {
            nlohmann::json out;
            Writer w(out);
            // Visit is not const because Reader assigns through it. Writer takes each field by
            // const reference, so the cast leads to no change in v.
            const_cast<T&>(v).Visit(w);
            return out;
        }
    }

private:
    nlohmann::json& j_;
};

template <class T> void ReadOrThrow(const nlohmann::json& j, T& rec) {
    Reader r("json");
    // Reading into a temporary leaves rec untouched when the input is bad.
    T tmp;
    r.Record(j, tmp, "");
    if (!r.ok()) throw std::invalid_argument(r.error());
    rec = std::move(tmp);
}

// Keys (as the asset writes them) whose values are amounts that cannot go below zero: speeds,
// decelerations, costs, damage, pushes.
bool NeverNegative(const std::string& key) {
    static const char* const kKeys[] = {"moveSpd", "spd",  "spdMax", "pushSpeed", "recoverySpd", "friction",
                                        "kiCost",  "dame", "damage", "pushForce", "def"};
    for (const char* k : kKeys)
        if (key == k) return true;
    return false;
}
// The match is case-sensitive, at the end for "Time" and at the start for "time": endTime counts,
// lifetime does not.
bool IsTime(const std::string& key) {
    return key.size() >= 4 && (key.compare(key.size() - 4, 4, "Time") == 0 || key.rfind("time", 0) == 0);
}

// Values no fighter can be played with, anywhere in the asset: a number far beyond any the game
// uses (a float would turn 1e308 into infinity), a time outside 0 to 10 minutes, a speed, cost or
// damage below zero. The first one found is named by its key path.
std::optional<std::string> OutOfRange(const nlohmann::json& j, const std::string& key,
                                      const std::string& path) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (auto bad = OutOfRange(*it, it.key(), path.empty() ? it.key() : path + "." + it.key()))
                return bad;
        return std::nullopt;
    }
    if (j.is_array()) {
        // Elements are judged under the array's own key, so in "damage": [5, -1] the second number
        // fails as damage[1].
        for (size_t i = 0; i < j.size(); ++i)
            if (auto bad = OutOfRange(j[i], key, path + "[" + std::to_string(i) + "]")) return bad;
        return std::nullopt;
    }
    if (!j.is_number()) return std::nullopt;
    double v = j.get<double>();
    auto fail = [&](const char* range) {
        return fmt::format("key '{}': {} is out of range ({})", path, j.dump(), range);
    };
    // Written as a negated range so that a NaN fails too, since its comparisons are false. The
    // tests add up: an endTime of 700 passes this one and fails the next.
    if (!(v >= -1e6 && v <= 1e6)) return fail("-1000000 to 1000000");
    if (IsTime(key) && !(v >= 0 && v <= 600)) return fail("0 to 600 seconds");
    if (NeverNegative(key) && v < 0) return fail("0 or more");
    return std::nullopt;
}

} // namespace

sky::Result<CharacterInfo> ParseCharacterInfo(const nlohmann::json& j, const std::string& file) {
    Reader r(file);
    CharacterInfo info;
    r.Record(j, info, "");
    if (!r.ok()) return sky::Result<CharacterInfo>::Fail(r.error());
    if (info.atkData.size() < 4)
        return sky::Result<CharacterInfo>::Fail(
            fmt::format("{}: key 'atkData': expected 4 combo steps, found {}", file, info.atkData.size()));
    if (info.maxHP < 1)
        return sky::Result<CharacterInfo>::Fail(fmt::format("{}: key 'maxHP': must be at least 1", file));
    if (!(info.maxKI > 0))
        return sky::Result<CharacterInfo>::Fail(fmt::format("{}: key 'maxKI': must be more than 0", file));
    // Every attack picks its hit records from this list: an empty one leaves every blow without one.
    if (info.hitDataList.empty())
        return sky::Result<CharacterInfo>::Fail(
            fmt::format("{}: key 'hitDataList': holds no hit record", file));
    // Walks the document and not the record, so numbers under keys that Visit does not read are
    // checked too. Running last, it lets a missing key or wrong type be reported first.
    if (auto bad = OutOfRange(j, "", "")) return sky::Result<CharacterInfo>::Fail(file + ": " + *bad);
    return info;
}

sky::Result<CharacterInfo> LoadCharacterInfo(const std::string& name) {
    // Start-up reads every stat asset to check it and each match reads its fighters' again: the
    // read records are kept (a few KB each) rather than the parsed documents (~40 KB each), and
    // each file is read once until the asset cache is next cleared.
    struct Loaded {
        uint64_t generation;
        sky::Result<CharacterInfo> info;
    };
    static std::unordered_map<std::string, Loaded> loaded;
    if (auto it = loaded.find(name); it != loaded.end() && it->second.generation == sky::Assets::Generation())
        return it->second.info;
    std::string assetPath = "CharacterInfo/" + name;
    auto json = sky::Assets::ReadJson(assetPath);
    auto info = json ? ParseCharacterInfo(json.value(), sky::Assets::PathFor(assetPath, ".json"))
                     : sky::Result<CharacterInfo>::Fail(json.error());
    // Failures are stored as well, so a bad file gives the same error without another read until
    // the generation changes. A stale entry may already sit under this name, and a plain insert
    // would keep it.
    loaded.insert_or_assign(name, Loaded{sky::Assets::Generation(), info});
    return info;
}

// An explicit clip is returned as it stands; the folder prefix goes only with the name built from
// soundIndex.
std::string SoundData::ClipPath() const {
    return clip.empty() ? "Audio/Sfx/" + EnumName(soundIndex) : clip;
}

// Defines the two free functions that nlohmann::json finds by argument-dependent lookup. Bad input
// to from_json surfaces as std::invalid_argument, not as a sky::Result.
#define SKY_RECORD_JSON(T)                                                                                   \
    void from_json(const nlohmann::json& j, T& r) {                                                          \
        ReadOrThrow(j, r);                                                                                   \
    }                                                                                                        \
    void to_json(nlohmann::json& j, const T& r) {                                                            \
        j = Writer::ToJson(r);                                                                               \
    }
SKY_RECORD_JSON(CharacterInfo)
SKY_RECORD_JSON(SoundData)
SKY_RECORD_JSON(HitData)
SKY_RECORD_JSON(ParticleEffect)
SKY_RECORD_JSON(AtkStateData)
SKY_RECORD_JSON(DashStateData)
SKY_RECORD_JSON(CounterStateData)
SKY_RECORD_JSON(ChargeEnergyData)
SKY_RECORD_JSON(NormalMoveData)
SKY_RECORD_JSON(SuperMoveData)
SKY_RECORD_JSON(UltimateMoveData)
#undef SKY_RECORD_JSON
