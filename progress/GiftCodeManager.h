// PROVISIONAL: owned by progress; replaced when the owner's version lands.
// The gift-code service, as the menu sees it.
#pragma once
#include "foundation/SingletonMono.h"

class GiftCodeManager : public SingletonMono<GiftCodeManager> {
public:
    void RegisterSaveData() {}
};
