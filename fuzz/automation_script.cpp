// Fuzzes the automation script and recording readers: any input is lines or an error naming one.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/Recording.h"
#include "app/Script.h"
#include "boot/BootOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    (void)ParseScript(text, "fuzz.jsonl");
    auto j = sky::ParseJson(text, "fuzz.json");
    if (j.ok()) {
        (void)InputFrameFromJson(j.value());
        (void)BattleRequest::Parse(j.value().is_string() ? j.value().get<std::string>() : text);
    }
    return 0;
}
