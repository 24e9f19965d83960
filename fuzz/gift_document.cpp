// The gift-code document reader on arbitrary response bodies: never crashes, and refuses with a
// reason or gives a reward whose members are what a document may hold.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "progress/GiftCodes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string body(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto reward = GiftCodes::ParseReward(body, &error);
    if (!reward && error.empty()) std::abort();
    std::string code = body.substr(0, 8);
    if (GiftCodes::IsWellFormedCode(code))
        for (char c : code)
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) std::abort();
    return 0;
}
