// PROVISIONAL: owned by foundation; replaced when the owner's version lands.
// Settings of this build: whether adverts are served, and the addresses the game may open.
#pragma once
#include <string>

struct Settings {
    static inline bool adsAvailable = true;
    static inline std::string storePageUrl;
    static inline std::string privacyPolicyUrl;
    static inline std::string communityPageUrl;
};
