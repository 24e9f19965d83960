// The key-bindings reader on arbitrary files: never crashes, and whatever it keeps is a table
// without two actions on one key or pad button, every action still bound.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/Bindings.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (sky::Log::SetConsole(false), true);
    (void)quiet;
    sky::Bindings::LoadText(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    std::set<std::string> keys, pads;
    for (const std::string& a : sky::Bindings::KeyActions()) {
        std::string k = sky::Bindings::Key(a);
        if (k.empty() || !keys.insert(k).second) std::abort();
    }
    for (const std::string& a : sky::Bindings::PadActions()) {
        std::string p = sky::Bindings::Pad(a);
        if (p.empty() || !pads.insert(p).second) std::abort();
    }
    return 0;
}
