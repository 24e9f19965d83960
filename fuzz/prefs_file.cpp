// The preference file's reader on arbitrary file bytes: opening never crashes, a file that does
// not read as a store is kept aside byte for byte, and a store that reads saves to a file that is
// not much larger than what was read (no pretty-printing blow-up) and reads back to the same values.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// tmpfs when there is one: the store syncs every save.
const fs::path& Dir() {
    static fs::path dir = [] {
        fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path d = base / ("skyclash-fuzz-prefs-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sky::Log::SetConsole(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const auto& e : fs::directory_iterator(Dir()))
        fs::remove_all(e.path());
    fs::path file = Dir() / "prefs.json";
    std::ofstream(file, std::ios::binary) << bytes;

    sky::Prefs::Open(file.string());
    std::vector<std::string> keys = sky::Prefs::Keys();
    if (!fs::exists(file)) {
        // Kept aside: some file beside it holds the same bytes.
        bool kept = false;
        for (const auto& e : fs::directory_iterator(Dir()))
            kept |= ReadAll(e.path()) == bytes;
        if (!kept) std::abort();
        sky::Prefs::Close();
        return 0;
    }
    std::vector<std::string> before;
    for (const auto& k : keys)
        before.push_back(sky::Prefs::GetJsonText(k));
    if (!sky::Prefs::Save() || !sky::Files::Flush()) std::abort();
    std::string written = ReadAll(file);
    // Numbers may be written longer than typed ("1e5" is 100000.0), nothing else grows.
    if (written.size() > 4 * bytes.size() + 64) std::abort();
    sky::Prefs::Open(file.string());
    if (sky::Prefs::Keys() != keys) std::abort();
    for (size_t i = 0; i < keys.size(); ++i)
        if (sky::Prefs::GetJsonText(keys[i]) != before[i]) std::abort();
    sky::Prefs::Close();
    return 0;
}
