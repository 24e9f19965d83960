// PROVISIONAL: owned by battle; replaced when the owner's version lands.
// The match state: mode, difficulty, boosters, the opponent's AI profile and the outcome.
#pragma once
#include <cstdint>
#include <vector>

#include "foundation/SingletonMono.h"

enum class GameMode : int32_t { ARCADE = 0, VERSUS = 1, SURVIVAL = 2, TRANING = 3 };
enum class GameDifficult : int32_t { EASY = 0, MEDIUM = 1, HARD = 2, HELL = 3 };

class GameManager : public SingletonMono<GameManager> {
public:
    int32_t player = 0, npc = 0, map = 0;
    int32_t currentHP = 0;
    bool isWin = false;
    GameMode gameMode = GameMode::ARCADE;
    GameDifficult gameDifficult = GameDifficult::EASY;
    bool BoostPower = false, BoostHp = false, BoostKi = false;
    int32_t enemyAILv = 0;
    std::vector<int32_t> arcadeLastEnemy;

    int32_t GetEnemyAILevel() const { return enemyAILv; }
    bool CheckEndSurvivalMode() const { return arcadeLastEnemy.size() == 4; }
};
