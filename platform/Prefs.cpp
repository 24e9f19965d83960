#include "platform/Prefs.h"

#include <nlohmann/json.hpp>

#include <ctime>

#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace sky {
namespace {

using PrefsJson = nlohmann::ordered_json;

struct Store {
    bool open = false;
    bool explicitPath = false; // Open() was called; otherwise the file follows the home folder
    std::string path;
    PrefsJson values = PrefsJson::object();
};
Store& S() {
    static Store s;
    return s;
}

std::string Stamp() {
    std::time_t t = std::chrono::system_clock::to_time_t(Clock::NowUtc());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

void Load(Store& s) {
    s.values = PrefsJson::object();
    s.open = true;
    std::string text, error;
    if (!Files::FileExists(s.path)) return;
    if (!Files::ReadFile(s.path, text, &error)) {
        Log::Errorf("preferences: {}; starting with empty preferences", error);
        return;
    }
    PrefsJson j = PrefsJson::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!j.is_discarded() && j.is_object()) {
        s.values = std::move(j);
        return;
    }
    // Never lose a player's file silently: keep the bytes where someone can find them.
    std::string aside = Files::AsideName(s.path, Stamp());
    if (Files::RenameFile(s.path, aside, &error))
        Log::Errorf("preferences file {} does not parse; kept as {} and starting with empty preferences",
                    s.path, aside);
    else
        Log::Errorf(
            "preferences file {} does not parse and could not be kept aside ({}); starting with empty "
            "preferences",
            s.path, error);
}

Store& Opened() {
    Store& s = S();
    if (!s.explicitPath) {
        std::string home = Device::HomeDir();
        std::string path = home + "/prefs.json";
        if (!s.open || path != s.path) {
            Files::MakeDirs(home);
            s.path = path;
            Load(s);
        }
    } else if (!s.open) {
        Load(s);
    }
    return s;
}

const PrefsJson* Find(const std::string& key) {
    Store& s = Opened();
    auto it = s.values.find(key);
    return it == s.values.end() ? nullptr : &*it;
}

} // namespace

void Prefs::Open(const std::string& path) {
    Store& s = S();
    s.path = path;
    s.explicitPath = true;
    Load(s);
}

const std::string& Prefs::Path() {
    return Opened().path;
}

void Prefs::SetInt(const std::string& key, int value) {
    Opened().values[key] = value;
}
int Prefs::GetInt(const std::string& key, int defaultValue) {
    const PrefsJson* v = Find(key);
    if (!v || !v->is_number_integer()) return defaultValue;
    auto i = v->get<int64_t>();
    return (i < INT32_MIN || i > INT32_MAX) ? defaultValue : int(i);
}
void Prefs::SetFloat(const std::string& key, float value) {
    Opened().values[key] = double(value);
}
float Prefs::GetFloat(const std::string& key, float defaultValue) {
    const PrefsJson* v = Find(key);
    return (v && v->is_number_float()) ? float(v->get<double>()) : defaultValue;
}
void Prefs::SetString(const std::string& key, const std::string& value) {
    Opened().values[key] = value;
}
std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    const PrefsJson* v = Find(key);
    return (v && v->is_string()) ? v->get<std::string>() : defaultValue;
}
bool Prefs::HasKey(const std::string& key) {
    return Find(key) != nullptr;
}
void Prefs::DeleteKey(const std::string& key) {
    Opened().values.erase(key);
}
void Prefs::DeleteAll() {
    Opened().values = PrefsJson::object();
}

bool Prefs::Save() {
    Store& s = Opened();
    std::string error;
    auto slash = s.path.find_last_of('/');
    if (slash != std::string::npos && slash > 0) Files::MakeDirs(s.path.substr(0, slash));
    if (Files::WriteFileAtomic(
            s.path, s.values.dump(2, ' ', false, PrefsJson::error_handler_t::replace) + "\n", &error))
        return true;
    Log::Errorf("preferences not saved: {}", error);
    return false;
}

void Prefs::Close() {
    Store& s = S();
    s.open = false;
    s.explicitPath = false;
    s.path.clear();
    s.values = PrefsJson::object();
}

} // namespace sky
