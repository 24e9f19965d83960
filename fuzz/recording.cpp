// The recording reader on arbitrary file bytes: never crashes, and a recording it accepts holds
// frames from 1 to its last frame, with axes within -1..1.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Recording.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path file =
        fs::temp_directory_path() / ("skyclash-fuzz-recording-" + std::to_string(::getpid()) + ".rec");
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    auto rec = Recording::Read(file.string());
    if (!rec.ok()) {
        if (rec.error().empty()) std::abort();
        return 0;
    }
    for (const auto& [frame, input] : rec.value().frames) {
        if (frame < 1 || frame > rec.value().lastFrame) std::abort();
        for (const auto& [name, value] : input.axes)
            if (!(value >= -1.0f && value <= 1.0f)) std::abort();
    }
    return 0;
}
