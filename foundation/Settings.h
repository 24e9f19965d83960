// Settings of this installation: the addresses the game opens or calls, and whether the
// advertising service is offered. Defaults, then <home>/settings.json, then the environment
// (SKYCLASH_GIFT_URL), then the command line (--gift-url).
#pragma once
#include <string>

class Settings {
public:
    static inline std::string giftUrl = "https://gift.skyclash.example.net/code/"; // + the code
    static inline std::string storeUrl = "https://skyclash.example.net/store";
    static inline std::string privacyUrl = "https://skyclash.example.net/privacy";
    static inline std::string communityUrl = "https://skyclash.example.net/community";
    static inline bool adsAvailable = true;

    // Reads <homeDir>/settings.json when it exists. A file that is not JSON or has a field of the
    // wrong type is reported (naming the file and the key) and the rest is kept as it was.
    // Returns false on such an error.
    static bool LoadFromHome(const std::string& homeDir);
    // Back to the built-in defaults.
    static void Reset();
};
