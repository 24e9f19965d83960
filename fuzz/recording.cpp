// The recording reader on arbitrary file bytes: never crashes, and a recording it accepts reads
// back frame by frame with axes within -1..1 and no more frames than it has lines.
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
    auto rec = Recording::Open(file.string());
    if (!rec.ok()) {
        if (rec.error().empty()) std::abort();
        return 0;
    }
    // Read back as a replay would: every frame line it accepted comes back, in order.
    int64_t seen = 0;
    for (int64_t frame = 1; frame <= rec.value().lastFrame && frame <= 100000; ++frame) {
        const auto& f = rec.value().At(frame);
        for (const auto& [name, value] : f.input.axes)
            if (!(value >= -1.0f && value <= 1.0f)) std::abort();
        seen += f.state.has_value() || !f.input.axes.empty() || !f.input.buttons.empty() || f.input.back;
    }
    if (seen > rec.value().frameLines) std::abort();
    return 0;
}
