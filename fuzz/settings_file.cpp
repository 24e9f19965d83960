// settings.json's reader on arbitrary file bytes: never crashes, and whatever it cannot use it
// reports (false) without dropping the fields that did read.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/Settings.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sky::Log::SetConsole(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path home = [] {
        fs::path d = fs::temp_directory_path() / ("skyclash-fuzz-settings-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    std::ofstream(home / "settings.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    Settings::Reset();
    Settings::LoadFromHome(home.string());
    return 0;
}
