#include "platform/Device.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#ifndef __EMSCRIPTEN__
#include <sys/random.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <set>

#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace sky::Device {
namespace {

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

bool IsHexId(const std::string& s) {
    if (s.size() < 8 || s.size() > 128) return false;
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string NewIdentifier() {
    unsigned char raw[16];
    size_t got = 0;
#ifdef __EMSCRIPTEN__
    // The browser's crypto.getRandomValues.
    if (getentropy(raw, sizeof raw) == 0) got = sizeof raw;
#else
    while (got < sizeof raw) {
        ssize_t n = getrandom(raw + got, sizeof raw - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        got += size_t(n);
    }
#endif
    if (got < sizeof raw) {
        // getrandom is missing only on very old kernels; /dev/urandom is the same source.
        int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            ssize_t n = ::read(fd, raw, sizeof raw);
            got = n > 0 ? size_t(n) : 0;
            ::close(fd);
        }
    }
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (unsigned char b : raw) {
        id += hex[b >> 4];
        id += hex[b & 15];
    }
    return got == sizeof raw ? id : std::string();
}

} // namespace

void HomeDir(std::string& out) {
    if (Engine* e = Engine::Current(); e && !e->config().homeDir.empty())
        out.assign(e->config().homeDir);
    else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        out.assign(xdg).append("/skyclash");
    else if (const char* home = std::getenv("HOME"); home && *home)
        out.assign(home).append("/.local/share/skyclash");
    else
        out.assign("./skyclash-home");
}

std::string HomeDir() {
    std::string out;
    HomeDir(out);
    return out;
}

static std::set<std::string>& UnreadableIds() {
    static std::set<std::string> homes;
    return homes;
}

bool IdentifierUnreadable() {
    UniqueIdentifier();
    return UnreadableIds().count(HomeDir()) > 0;
}

std::string UniqueIdentifier() {
    // One identifier per home folder: the save store's files are scrambled with it, so it must
    // never change once made.
    static std::map<std::string, std::string> cache;
    std::string home = HomeDir();
    if (auto it = cache.find(home); it != cache.end()) return it->second;

    std::string path = home + "/device_id";
    std::string text, error;
    Files::AwaitWrites(path);
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 || errno != ENOENT) {
        if (S_ISREG(st.st_mode) && Files::ReadFile(path, text, &error)) {
            std::string id = Trim(text);
            if (IsHexId(id)) return cache[home] = id;
            // Keep the damaged file: the scrambled store files can still be read with its bytes.
            std::string aside = Files::AsideName(path, "unreadable");
            Files::RenameFile(path, aside);
            Log::Errorf("device identifier file {} is damaged; kept as {} and making a new identifier", path,
                        aside);
        } else {
            // The identifier is there but cannot be read: a new one would make the save store's
            // files unreadable for good. The store is left as it is until the file can be read.
            if (error.empty()) error = path + " is not a regular file";
            if (!UnreadableIds().count(home))
                Log::Errorf(
                    "device identifier cannot be read ({}); it is not replaced, and the save store is "
                    "neither read nor written this session",
                    error);
            UnreadableIds().insert(home);
            return std::string();
        }
    }
    std::string id = NewIdentifier();
    if (id.empty()) {
        Log::Error("device identifier: no random source available");
        return std::string();
    }
    Files::MakeDirs(home);
    Files::WriteInBackground(path, id + "\n", [](const Files::WriteResult& r) {
        if (!r.ok) Log::Errorf("device identifier not stored: {}", r.error);
    });
    return cache[home] = id;
}

bool OpenURL(const std::string& url) {
    auto lower = url.substr(0, 8);
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    bool schemeOk = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
    bool charsOk = url.size() < 4096;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) charsOk = false;
    if (!schemeOk || !charsOk) {
        Log::Errorf("refusing to open \"{}\": only http:// and https:// addresses are opened", url);
        return false;
    }
    if (Engine* e = Engine::Current(); e && e->backend()) {
        e->backend()->device().OpenURL(url);
        return true;
    }
    // No backend (tests): nothing to open the address with, so it is only reported.
    Events::Emit("open_url", {{"url", url}});
    Log::Infof("open address (no device, not started): {}", url);
    return true;
}

} // namespace sky::Device
