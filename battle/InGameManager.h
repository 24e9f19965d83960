// PROVISIONAL: owned by battle; replaced when the owner's version lands.
// The battle driver.
#pragma once
#include "foundation/SingletonMono.h"

class InGameManager : public SingletonMono<InGameManager> {
public:
    bool isMute = false;
    bool battleEnded = false;
    bool battleWon = false;
    void BattleEnd(bool isWin) {
        battleEnded = true;
        battleWon = isWin;
    }
    // As the result screen and the pause screen see it.
    static constexpr int sMaxReborn = 3;
    int RebornCounter = 0;
    void Reborn() { ++RebornCounter; }
    void ChangeScene() {}
    void OnPause() {}
    void OnResume() {}
};
