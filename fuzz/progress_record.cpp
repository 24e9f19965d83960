// The progress record's reader on arbitrary stored text: never crashes, and whatever it accepts
// writes back to text that reads again to the same record without complaint.
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include "progress/DateTime.h"
#include "progress/GameSaveData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("TZ", "UTC", 1);
    tzset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);

    if (auto d = DateTime::Parse(text)) {
        auto again = DateTime::Parse(d->ToRoundTrip());
        if (!again || *again != *d) std::abort();
    }

    GameSaveData record;
    auto res = record.ReadText(text);
    if (!res.usable) return 0;
    std::string written = record.ToText();
    GameSaveData back;
    auto res2 = back.ReadText(written);
    if (!res2.usable || !res2.errors.empty() || back.ToText() != written) std::abort();
    return 0;
}
