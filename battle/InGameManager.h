// PROVISIONAL: owned by battle; replaced when the owner's version lands.
// The battle driver, as the result screen sees it.
#pragma once
#include "foundation/SingletonMono.h"

class InGameManager : public SingletonMono<InGameManager> {
public:
    static constexpr int sMaxReborn = 3;
    int RebornCounter = 0;
    void Reborn() { ++RebornCounter; }
    void ChangeScene() {}
    void OnPause() {}
    void OnResume() {}
};
