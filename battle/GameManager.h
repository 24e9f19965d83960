// PROVISIONAL: owned by foundation; replaced when the owner's version lands.
// The match state the menus fill in and the result screen reads and resets.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "battle/GameDifficult.h"
#include "battle/GameMode.h"
#include "foundation/ConfigDataManager.h"
#include "foundation/SingletonMono.h"
#include "screens/ViewIndex.h"
#include "screens/ViewManager.h"

// Holds match state as plain public fields that callers write directly. OnPlay switches the view
// at once, whereas the reset methods only store which view is the default. Both match resets
// change nothing else; ClearToMenu also zeroes the health and bonus and empties the enemy list,
// but leaves the mode, difficulty and boosts as they were.
class GameManager : public SingletonMono<GameManager> {
public:
    int32_t player = 0;
    int32_t npc = 0;
    int32_t map = 0;
    int32_t currentHP = 0;
    bool isWin = false;
    bool isPrefectWin = false;
    int32_t totalBonus = 0;
    GameMode gameMode = GameMode::ARCADE;
    GameDifficult gameDifficult = GameDifficult::EASY;
    ViewIndex defaultViewIndex = ViewIndex::MenuView;
    bool BoostPower = false, BoostHp = false, BoostKi = false;
    int32_t enemyAILv = 0;
    std::vector<int32_t> arcadeLastEnemy;

    void OnPlay() { ViewManager::SwitchView(ViewIndex::PrepareFightView); }
    void ResetNewMatch() { defaultViewIndex = ViewIndex::PrepareFightView; }
    void ResetVernusMatch() { defaultViewIndex = ViewIndex::PrepareFightView; }
    void ClearToMenu() {
        currentHP = 0;
        totalBonus = 0;
        arcadeLastEnemy.clear();
        defaultViewIndex = ViewIndex::SelectModeView;
    }
    int32_t GetVeskeReward() {
        auto& t = ConfigDataManager::configGameMode;
        // Mode and difficulty together form the key. A table that is not set or a record that is
        // not found gives 0.
        const ConfigGameModeRecord* r = t ? t->GetRecord(ConfigGameModeRecord::KeyOf(gameMode, gameDifficult)) : nullptr;
        return r ? r->reward : 0;
    }
};
