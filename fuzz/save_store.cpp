// The save store's file reader on arbitrary file bytes: unscrambling and decoding never crash,
// and a decoded group encodes to a file that decodes to the same entries.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "progress/SaveStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string key = "0123456789abcdef0123456789abcdef";
    std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const std::string& k : {key, std::string()}) {
        std::string plain = bytes;
        SaveStore::SimpleEncrypt(plain, k);
        std::string error;
        auto entries = SaveStore::DecodeGroup(plain, &error);
        if (!entries) {
            if (error.empty()) std::abort();
            continue;
        }
        auto again = SaveStore::DecodeGroup(SaveStore::EncodeGroup(*entries));
        if (!again || *again != *entries) std::abort();
    }
    return 0;
}
