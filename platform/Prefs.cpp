#include "platform/Prefs.h"

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <cerrno>
#include <ctime>
#include <functional>

#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Log.h"

namespace sky {
namespace {

using PrefsJson = nlohmann::ordered_json;

struct Store {
    bool open = false;
    bool explicitPath = false; // Open() was called; otherwise the file follows the home folder
    std::string path;
    PrefsJson values = PrefsJson::object();
    bool unreadable = false;     // the file exists but could not be read: never written over
    bool unreadableSaid = false; // the log line about it was written
    std::function<void()> onReloaded;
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

// Does a file (or anything else: a directory, a link) stand at `path`?
bool SomethingAt(const std::string& path) {
    Files::AwaitWrites(path);
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

// Reads the file into the store. A file that exists but cannot be read leaves the store
// unreadable: nothing is saved over it (that would lose the player's progress), and every save
// tries the read again.
void Load(Store& s) {
    s.values = PrefsJson::object();
    s.open = true;
    s.unreadable = false;
    if (!SomethingAt(s.path)) return;
    std::string text, error;
    if (!sky::ReadBoundedFile(s.path, JsonBound::kPrefs, text, &error) &&
        error.find("too large") == std::string::npos) {
        s.unreadable = true;
        if (!s.unreadableSaid)
            Log::Errorf("preferences: {}; the game runs on without saving and leaves the file as it is",
                        error);
        s.unreadableSaid = true;
        return;
    }
    auto parsed = error.empty() ? sky::ParseJsonAs<PrefsJson>(text, s.path, {JsonBound::kPrefs})
                                : sky::Result<PrefsJson>::Fail(error);
    if (parsed.ok() && parsed.value().is_object()) {
        s.values = std::move(parsed.value());
        return;
    }
    std::string why = parsed.ok() ? "not a JSON object" : parsed.error();
    if (why.rfind(s.path + ": ", 0) == 0) why = why.substr(s.path.size() + 2);
    // Never lose a player's file silently: keep the bytes where someone can find them.
    std::string aside = Files::AsideName(s.path, Stamp());
    if (Files::RenameFile(s.path, aside, &error)) {
        Log::Errorf("preferences file {} does not parse ({}); kept as {} and starting with empty preferences",
                    s.path, why, aside);
    } else {
        // It stays where it is, and nothing is written over it.
        s.unreadable = true;
        s.unreadableSaid = true;
        Log::Errorf(
            "preferences file {} does not parse ({}) and could not be kept aside ({}); the game runs on "
            "without saving",
            s.path, why, error);
    }
}

// The store as text: one top-level key a line, each value compact, so that a saved file is never
// much larger than the values in it (pretty-printing a deep value would multiply its size).
std::string Serialize(const PrefsJson& values) {
    std::string out = "{";
    bool first = true;
    for (auto it = values.begin(); it != values.end(); ++it) {
        out += first ? "\n  " : ",\n  ";
        first = false;
        out += PrefsJson(it.key()).dump(-1, ' ', false, PrefsJson::error_handler_t::replace);
        out += ": ";
        out += it.value().dump(-1, ' ', false, PrefsJson::error_handler_t::replace);
    }
    out += first ? "}\n" : "\n}\n";
    return out;
}

Store& Opened() {
    Store& s = S();
    if (!s.explicitPath) {
        // Asked on every read: the two names are kept between calls, so a read does not allocate.
        static auto& home = *new std::string; // never destroyed: preferences may be read at exit
        static auto& path = *new std::string;
        Device::HomeDir(home);
        path.assign(home).append("/prefs.json");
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

const PrefsJson* Find(std::string_view key) {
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
int Prefs::GetInt(std::string_view key, int defaultValue) {
    const PrefsJson* v = Find(key);
    if (!v || !v->is_number_integer()) return defaultValue;
    auto i = v->get<int64_t>();
    return (i < INT32_MIN || i > INT32_MAX) ? defaultValue : int(i);
}
void Prefs::SetFloat(const std::string& key, float value) {
    Opened().values[key] = double(value);
}
float Prefs::GetFloat(std::string_view key, float defaultValue) {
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
bool Prefs::HasKey(std::string_view key) {
    return Find(key) != nullptr;
}
bool Prefs::IsString(std::string_view key) {
    const PrefsJson* v = Find(key);
    return v && v->is_string();
}
std::vector<std::string> Prefs::Keys() {
    std::vector<std::string> keys;
    for (auto it = Opened().values.begin(); it != Opened().values.end(); ++it)
        keys.push_back(it.key());
    return keys;
}
void Prefs::DeleteKey(const std::string& key) {
    Opened().values.erase(key);
}
void Prefs::DeleteAll() {
    Opened().values = PrefsJson::object();
}

bool Prefs::Save(std::function<void()> onWritten) {
    Store& s = Opened();
    if (s.unreadable) {
        // Try again: the file may have become readable (a permission fixed, a folder moved away).
        // Its contents then win over this session's, which was never saved.
        Load(s);
        if (s.unreadable) return false;
        Log::Infof("preferences: {} can be read again; its values are in use and saving resumes", s.path);
        if (s.onReloaded) s.onReloaded();
        return false;
    }
    auto slash = s.path.find_last_of('/');
    if (slash != std::string::npos && slash > 0) Files::MakeDirs(s.path.substr(0, slash));
    std::string text = Serialize(s.values);
    if (text.size() > JsonBound::kPrefs) {
        Log::Errorf("preferences not saved: {} bytes is more than the store holds ({})", text.size(),
                    JsonBound::kPrefs);
        return false;
    }
    // The file is replaced off the frame thread; a failure is told when the write is over.
    Files::WriteInBackground(s.path, std::move(text),
                             [onWritten = std::move(onWritten)](const Files::WriteResult& r) {
                                 if (!r.ok)
                                     Log::Errorf("preferences not saved: {}", r.error);
                                 else if (onWritten)
                                     onWritten();
                             });
    return !Files::LastWriteFailed(s.path);
}

bool Prefs::Unreadable() {
    return Opened().unreadable;
}

void Prefs::SetReloadedListener(std::function<void()> listener) {
    S().onReloaded = std::move(listener);
}

bool Prefs::CopyValue(const std::string& from, const std::string& to) {
    Store& s = Opened();
    auto it = s.values.find(from);
    if (it == s.values.end()) return false;
    PrefsJson copy = *it;
    s.values[to] = std::move(copy);
    return true;
}

std::string Prefs::GetJsonText(const std::string& key) {
    const PrefsJson* v = Find(key);
    return v ? v->dump(-1, ' ', false, PrefsJson::error_handler_t::replace) : std::string();
}

void Prefs::Close() {
    Store& s = S();
    if (!s.path.empty()) Files::AwaitWrites(s.path); // the file is whole and current when let go
    s.open = false;
    s.explicitPath = false;
    s.unreadable = s.unreadableSaid = false;
    s.path.clear();
    s.values = PrefsJson::object();
}

} // namespace sky
