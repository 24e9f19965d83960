#include "progress/SaveStore.h"

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <tuple>

#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Log.h"

using nlohmann::ordered_json;

namespace {

std::string BackupName(const std::string& fileName) {
    return "_" + fileName;
}

std::string Stamp() {
    std::time_t t = std::chrono::system_clock::to_time_t(sky::Clock::NowUtc());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

std::string TextOf(ISaveData& participant) {
    return participant.GetData().dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

void RegisterIn(SaveStore::Group& group, const std::string& name, ISaveData* participant) {
    for (auto& slot : group)
        if (slot.name == name) {
            slot.participant = participant;
            slot.kept.clear();
            return;
        }
    group.push_back({name, participant, {}});
}

} // namespace

void SaveStore::Register(const std::string& name, ISaveData* participant, bool mandatory) {
    RegisterIn(mandatory ? mandatoryGroup : optionalGroup, name, participant);
}

void SaveStore::Unregister(ISaveData* participant) {
    if (!participant) return;
    for (Group* g : {&mandatoryGroup, &optionalGroup})
        for (Slot& slot : *g)
            if (slot.participant == participant) {
                slot.kept = TextOf(*participant);
                slot.participant = nullptr;
            }
}

void SaveStore::SimpleEncrypt(std::string& data, const std::string& key) {
    // An empty identifier gives no key: the data stays as it is.
    if (key.empty()) return;
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = char(data[i] ^ key[i % key.size()]);
}

void SaveStore::SimpleEncrypt(std::string& data) {
    SimpleEncrypt(data, sky::Device::UniqueIdentifier());
}

std::string SaveStore::EncodeGroup(const Entries& entries) {
    ordered_json keys = ordered_json::array(), values = ordered_json::array();
    for (const auto& [name, text] : entries) {
        keys.push_back(name);
        values.push_back(text);
    }
    ordered_json j;
    j["_keys"] = std::move(keys);
    j["_values"] = std::move(values);
    return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

std::optional<SaveStore::Entries> SaveStore::DecodeGroup(const std::string& text, std::string* error) {
    auto fail = [&](const char* why) -> std::optional<Entries> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (auto bad = sky::CheckJsonBounds(text, "the text", {sky::JsonBound::kSaveStore}))
        return fail(bad->c_str());
    ordered_json j = ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) return fail("not JSON");
    if (!j.is_object()) return fail("not a JSON object");
    auto keys = j.find("_keys");
    auto values = j.find("_values");
    bool hasKeys = keys != j.end(), hasValues = values != j.end();
    if (!hasKeys && !hasValues) return Entries{};
    if (!hasKeys || !hasValues || !keys->is_array() || !values->is_array())
        return fail("\"_keys\" and \"_values\" are not both arrays");
    if (keys->size() != values->size()) return fail("\"_keys\" and \"_values\" differ in length");
    Entries out;
    for (size_t i = 0; i < keys->size(); ++i) {
        const auto& k = (*keys)[i];
        const auto& v = (*values)[i];
        if (!k.is_string() || !v.is_string()) return fail("an entry is not text");
        out.emplace_back(k.get<std::string>(), v.get<std::string>());
    }
    return out;
}

bool SaveStore::SaveToFile(const std::string& fileName, std::string& data, bool hasBackup) {
    SimpleEncrypt(data);
    // The backup rotation and the write run in one background job, in that order; what went wrong
    // is told, and the "save" event emitted, on the frame thread once the file is on disk.
    std::string path = sky::Files::PathOf(fileName);
    sky::Files::WriteInBackground(
        path, data,
        [fileName](const sky::Files::WriteResult& r) {
            if (!r.backupError.empty())
                sky::Log::Errorf("save store: backup of {} not made: {}", fileName, r.backupError);
            if (!r.ok) {
                sky::Log::Errorf("save store: {} not written: {}", fileName, r.error);
                return;
            }
            sky::Events::Emit("save", {{"key", fileName}});
        },
        hasBackup ? sky::Files::PathOf(BackupName(fileName)) : std::string());
    return !sky::Files::LastWriteFailed(path);
}

bool SaveStore::LoadFromFile(const std::string& fileName, std::string& data, bool /*hasBackup*/) {
    std::string name = sky::Files::Exists(fileName) ? fileName : BackupName(fileName);
    if (!sky::Files::Exists(name)) return false;
    std::string error;
    if (!sky::Files::Read(name, data, &error)) {
        sky::Log::Errorf("save store: {}", error);
        return false;
    }
    SimpleEncrypt(data);
    return true;
}

bool SaveStore::SaveGroup(const Group& group, const char* fileName) {
    if (group.empty()) return true;
    Entries entries;
    for (const Slot& slot : group)
        entries.emplace_back(slot.name, slot.participant ? TextOf(*slot.participant) : slot.kept);
    std::string bytes = EncodeGroup(entries);
    return SaveToFile(fileName, bytes, true);
}

std::optional<SaveStore::Entries> SaveStore::ReadGroupFile(const std::string& name) {
    // Anything at the path counts (a directory, a link that cannot be followed): only a missing
    // file is no file.
    sky::Files::AwaitWrites(sky::Files::PathOf(name));
    struct stat st {};
    if (::lstat(sky::Files::PathOf(name).c_str(), &st) != 0 && errno == ENOENT) return std::nullopt;
    std::string bytes, error;
    bool read = sky::ReadBoundedFile(sky::Files::PathOf(name), sky::JsonBound::kSaveStore, bytes, &error);
    if (read) {
        SimpleEncrypt(bytes);
        if (auto entries = DecodeGroup(bytes, &error)) return entries;
    }
    // A damaged file, or one scrambled on another device: keep its bytes for recovery and make
    // sure the next save cannot rotate it over the backup.
    std::string path = sky::Files::PathOf(name);
    std::string aside = sky::Files::AsideName(path, Stamp());
    std::string moveError;
    if (sky::Files::RenameFile(path, aside, &moveError))
        sky::Log::Errorf("save store: {} does not read back ({}); kept as {}", path, error, aside);
    else
        sky::Log::Errorf("save store: {} does not read back ({}) and could not be kept aside: {}", path,
                         error, moveError);
    return std::nullopt;
}

void SaveStore::LoadGroup(Group& group, const char* fileName) {
    std::optional<Entries> entries = ReadGroupFile(fileName);
    if (!entries) entries = ReadGroupFile(BackupName(fileName));
    Entries found = entries ? std::move(*entries) : Entries{};
    // Names of the file that have no place yet keep their text, after the registered ones.
    for (const auto& entry : found) {
        auto it =
            std::find_if(group.begin(), group.end(), [&](const Slot& s) { return s.name == entry.first; });
        if (it == group.end()) group.push_back({entry.first, nullptr, entry.second});
    }
    // Participants may register again while their data is handed over; walk a copy.
    Group places = group;
    for (const Slot& slot : places) {
        std::optional<std::string> text;
        for (const auto& [key, value] : found)
            if (key == slot.name) text = value; // the last entry of a name wins
        if (slot.participant) {
            slot.participant->SetData(text.value_or(""));
        } else if (text) {
            for (Slot& kept : group)
                if (kept.name == slot.name && !kept.participant) kept.kept = *text;
        }
    }
}

// Without a readable device identifier the files cannot be unscrambled, and files written with
// another key would hide the old ones for good: the store is left exactly as it is.
static bool StoreUsable() {
    if (!sky::Device::IdentifierUnreadable()) return true;
    static bool said = false;
    if (!said)
        sky::Log::Error(
            "save store: not read or written this session (the device identifier cannot be read)");
    said = true;
    return false;
}

bool SaveStore::Save(bool mandatory, bool optional) {
    if (!StoreUsable()) return false;
    bool ok = true;
    if (mandatory) ok = SaveGroup(mandatoryGroup, MANDATORY_SAVE_NAME) && ok;
    if (optional) ok = SaveGroup(optionalGroup, OPTIONAL_SAVE_NAME) && ok;
    return ok;
}

bool SaveStore::SaveAndWait(bool mandatory, bool optional) {
    // What Save says is about the writes before this one; here only this one counts.
    Save(mandatory, optional);
    if (!StoreUsable()) return false;
    bool ok = true;
    for (auto [wanted, group, name] : {std::tuple{mandatory, &mandatoryGroup, MANDATORY_SAVE_NAME},
                                       std::tuple{optional, &optionalGroup, OPTIONAL_SAVE_NAME}}) {
        if (!wanted || group->empty()) continue;
        std::string path = sky::Files::PathOf(name);
        sky::Files::AwaitWrites(path);
        ok = ok && !sky::Files::LastWriteFailed(path);
    }
    return ok;
}

void SaveStore::Load(bool mandatory, bool optional) {
    if (!StoreUsable()) {
        // The participants start empty; nothing is written over the files.
        for (Group* g : {&mandatoryGroup, &optionalGroup}) {
            Group participants = *g;
            for (const auto& slot : participants)
                if (slot.participant) slot.participant->SetData("");
        }
        return;
    }
    if (mandatory) LoadGroup(mandatoryGroup, MANDATORY_SAVE_NAME);
    if (optional) LoadGroup(optionalGroup, OPTIONAL_SAVE_NAME);
}
