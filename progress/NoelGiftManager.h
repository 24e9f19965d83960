// PROVISIONAL: owned by progress; replaced when the owner's version lands.
// The seasonal gift fighter, as the menu sees it.
#pragma once
#include "foundation/SingletonMono.h"

class NoelGiftManager : public Singleton<NoelGiftManager> {
public:
    void RegisterSaveData() {}
    void Init() {}
    bool IsClaimedGift() const { return true; }
};
