#include "foundation/Settings.h"

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "platform/Json.h"
#include "platform/Log.h"

namespace {

bool ReadString(const sky::Json& doc, const std::string& file, const char* key, std::string& out) {
    auto it = doc.find(key);
    if (it == doc.end()) return true;
    if (!it->is_string()) {
        sky::Log::Errorf("{}: key \"{}\": expected a string, got {}", file, key, it->dump());
        return false;
    }
    out = it->get<std::string>();
    return true;
}

} // namespace

void Settings::Reset() {
    giftUrl = "";
    storeUrl = "";
    privacyUrl = "";
    communityUrl = "";
    lobbyUrl = "";
    adsAvailable = true;
}

bool Settings::LoadFromHome(const std::string& homeDir) {
    std::string file = (std::filesystem::path(homeDir) / "settings.json").string();
    // Missing is the usual case (nothing configured); anything else that stops the read is said
    // with its real cause: permission, a directory, a file too large, malformed JSON.
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0 && errno == ENOENT) return true;
    auto doc = sky::ReadJsonFile(file, {sky::JsonBound::kSettings});
    if (!doc.ok()) {
        sky::Log::Errorf("{}; using the built-in settings", doc.error());
        return false;
    }
    if (!doc->is_object()) {
        sky::Log::Errorf("{}: expected an object", file);
        return false;
    }
    // Each field is read on its own, so one bad entry does not throw away the good ones.
    bool ok = true;
    std::string g = giftUrl, s = storeUrl, p = privacyUrl, c = communityUrl, l = lobbyUrl;
    ok &= ReadString(doc.value(), file, "giftUrl", g);
    ok &= ReadString(doc.value(), file, "storeUrl", s);
    ok &= ReadString(doc.value(), file, "privacyUrl", p);
    ok &= ReadString(doc.value(), file, "communityUrl", c);
    ok &= ReadString(doc.value(), file, "lobbyUrl", l);
    giftUrl = g;
    storeUrl = s;
    privacyUrl = p;
    communityUrl = c;
    lobbyUrl = l;
    if (auto it = doc->find("adsAvailable"); it != doc->end()) {
        if (it->is_boolean()) {
            adsAvailable = it->get<bool>();
        } else {
            sky::Log::Errorf("{}: key \"adsAvailable\": expected true or false, got {}", file, it->dump());
            ok = false;
        }
    }
    return ok;
}
