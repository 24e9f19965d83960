// PROVISIONAL: owned by battle; replaced when the owner's version lands.
// The battle overlay: the two fighters' panels, the beam-struggle push button, the end of fight.
#pragma once
#include "battle/Hub.h"
#include "foundation/SingletonMono.h"

class InGameGUI : public SingletonMono<InGameGUI> {
public:
    Hub* p1Hub = nullptr;
    Hub* p2Hub = nullptr;
    sky::Node* pushBtn = nullptr;
    bool startShowDeadOne = false;
    bool endFightShown = false;
    bool playerWon = false;
    void ActEndFight(bool isWin) {
        endFightShown = true;
        playerWon = isWin;
    }
    void ActShowNewEnemy() {}
    void HideAll() {}
};
