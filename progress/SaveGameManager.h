// PROVISIONAL: owned by progress; replaced when the owner's version lands.
// The keyed save store, as the menu sees it.
#pragma once
#include "foundation/SingletonMono.h"

class SaveGameManager : public Singleton<SaveGameManager> {
public:
    void Load(bool mandatory, bool optional) {
        (void)mandatory;
        (void)optional;
    }
};
