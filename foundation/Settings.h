// Settings of this installation: the addresses the game opens or calls (all empty until set:
// nothing is opened or requested then), and whether the advertising service is offered. Defaults, then
// <home>/settings.json, then the environment (SKYCLASH_GIFT_URL), then the command line (--gift-url).
#pragma once
#include <string>

class Settings {
public:
    static inline std::string giftUrl = ""; // + the code; empty = gift codes are not offered online
    static inline std::string storeUrl = "";
    static inline std::string privacyUrl = "";
    static inline std::string communityUrl = "";
    static inline bool adsAvailable = true;
    // The lobby online play meets through ("udp://host:port"); empty = none, and ONLINE says how to set one.
    static inline std::string lobbyUrl = "";

    // Reads <homeDir>/settings.json when it exists. A file that is not JSON or has a field of the
    // wrong type is reported (naming the file and the key) and the rest is kept as it was.
    // Returns false on such an error.
    static bool LoadFromHome(const std::string& homeDir);
    // Back to the built-in defaults.
    static void Reset();
};
