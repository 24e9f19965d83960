// Settings of this installation: the addresses the game opens or calls, and whether the
// advertising service is offered. Defaults, then <home>/settings.json, then the environment
// (SKYCLASH_GIFT_URL), then the command line (--gift-url).
#pragma once
#include <string>

class Settings {
public:
    static inline std::string giftUrl = "https://gift.skyclash.example.net/code/"; // + the code
    // Pages opened in the browser; empty (the default) means there is none and nothing opens.
    static inline std::string storeUrl;
    static inline std::string privacyUrl;
    static inline std::string communityUrl;
    static inline bool adsAvailable = true;

    // Reads <homeDir>/settings.json when it exists. A file that is not JSON or has a field of the
    // wrong type is reported (naming the file and the key) and the rest is kept as it was.
    // Returns false on such an error.
    static bool LoadFromHome(const std::string& homeDir);
    // Back to the built-in defaults.
    static void Reset();
};
