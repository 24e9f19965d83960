// The state of the match being set up or played: mode, difficulty, fighters, stage, the
// opponent's AI profile, boosters, the survival run so far and the last outcome. Lives for the
// whole run; also decides which view the menu scene opens with.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "boot/ViewIndex.h"
#include "foundation/GameDifficulty.h"
#include "foundation/GameMode.h"
#include "foundation/SingletonMono.h"
#include "platform/Json.h"

struct BattleRequest;

class MatchSetup : public SingletonMono<MatchSetup> {
public:
    int32_t player = 0; // fighter table row of the player's fighter
    int32_t npc = 0;    // fighter table row of the opponent
    int32_t map = 0;    // stage table row
    int32_t currentHP = 0;
    bool isWin = false;
    bool isPerfectWin = false;
    int32_t totalBonus = 0;
    GameMode gameMode = GameMode::ARCADE;
    GameDifficulty gameDifficulty = GameDifficulty::EASY;
    ViewIndex defaultViewIndex = ViewIndex::EmptyView;
    bool BoostPower = false;
    bool BoostHp = false;
    bool BoostKi = false;
    int32_t enemyAILv = 0;
    // Two people on this machine: the second fighter is player 2, not the AI (versus only).
    bool p2Human = false;
    std::vector<int32_t> arcadeLastEnemy; // opponents defeated so far in this survival run
    // Training-room options a battle request asked for; the room takes them once.
    std::vector<std::pair<std::string, std::string>> practiceRequest;
    // The guided first fight: lessons laid over an easy arcade fight (the training layer gives them).
    bool guidedFight = false;

    void Init(std::function<void()> callback);
    // Scene-loaded hook: on the menu scene, shows the default view and then hides the menu cover.
    void OnLevelFinishedLoading(const sky::Scene& scene, int mode = 0);

    void OnPlay();
    int32_t GetEnemyAILevel() const { return enemyAILv; }
    void RandomEnemyAI();
    void RandomNewEnemy();
    bool CheckEndSurvivalMode() const { return arcadeLastEnemy.size() == 4; }
    void RandomMap();
    void NextEnemy();
    void ResetNewMatch();
    void ResetVersusMatch();
    void ClearToMenu();
    // The guided first fight: the player's last fighter against a patient opponent on the first
    // stage, easy; switches to the face-off like any match.
    void StartGuidedFight();
    int32_t GetVeskeReward() const;

    // A battle asked for on the command line: the match state it sets (enemyAILv drawn for its
    // difficulty). Called from the menu scene's hook; the battle route follows.
    void ApplyBattleRequest(const BattleRequest& req);
    // Goes into the battle BootOptions::battle asks for (checked against the tables), from the
    // menu: the command line's request after boot, or an online fight the two games agreed on.
    void EnterRequestedBattle();
    // An online match is on: after a fight the menu comes back on the online screen (rematch or
    // leave) rather than the mode screen.
    bool onlineMatch = false;
    // The fields, for the automation dump.
    sky::Json ToJson() const;

    void Awake() override;
    void OnDestroy() override;

private:
    int sceneListener_ = -1;
};
