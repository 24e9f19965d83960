// The battle driver: builds the stage and both fighters from the match state, runs the timed start
// sequence, reports the end of a fight, brings in the next survival opponent, revives the player,
// forwards pause and resume to the fighters and leaves for the menu. Its timed steps count fight
// frames, so the match is part of the saved fight (BattleFight), which it owns.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/GameDifficulty.h"
#include "foundation/SingletonMono.h"
#include "platform/Json.h"
#include "platform/StateArchive.h"

class BaseCharacter;
class BattleFight;
struct CharacterInfo;
class FighterHud;
class MapInfo;
struct ConfigFighterRecord;

class InGameManager : public SingletonMono<InGameManager> {
public:
    static constexpr int sMaxReborn = 3;
    // How far above the fallen opponent the next survival opponent appears.
    static constexpr float kNewEnemyRise = 30;

    enum class Phase { Building, Starting, Fighting, Exchanging, Ended, Leaving };

    MapInfo* currentMap = nullptr;
    BaseCharacter* npcP2 = nullptr;
    BaseCharacter* playerP1 = nullptr;
    bool isMute = false;
    int RebornCounter = 0;
    Phase phase = Phase::Building;
    bool battleEnded = false;
    bool battleWon = false;
    // Frames left in the round (each opponent of a survival run has a round of its own); -1 when
    // the mode has no time limit. When it runs out the fighter with the larger share of its health
    // left wins; an even share is the player's loss, as a draw gives no reward.
    int roundFramesLeft = -1;
    // The round's length in seconds from the mode table (0: no limit).
    static int RoundSeconds();
    // The round's clock runs out: the fighter behind on health falls as if knocked out.
    void TimeUp();
    // The fallen opponent of a survival exchange, until it is removed.
    sky::Ref<sky::Node> oldNpc;

    // The match's clock, in fight frames (30 a second). fightFrame is the frame now running (or,
    // between frames, the next one); the others are the fight frames where a step began, -1 when
    // it has not.
    int64_t fightFrame = 0;
    int64_t phaseStart = 0;
    int64_t startSequenceStart = -1; // the last start sequence (also a revive's)
    int64_t exchangeAsked = -1;      // a survival opponent is down and the next one is due
    int64_t fellAt = -1;             // the knocked-out fighter has fallen
    int64_t oldNpcGoesAt = -1;       // the fallen survival opponent is removed
    int PhaseFrames() const { return static_cast<int>(fightFrame - phaseStart); }
    // The fighter table rows of the two sides, as built.
    int32_t sideRows[2] = {-1, -1};
    // The fight as a value (save, restore, step, hash); made with the fighters.
    std::unique_ptr<BattleFight> fight;

    // Called once both fighters are built, with whether this is a training battle: the training
    // layer adds its room (or, in other modes, the debug drawings the settings ask for).
    // (A function-local static, so a filler registering at start-up never runs before it exists.)
    static std::function<void(InGameManager&, bool training)>& OnBattleBuilt() {
        static std::function<void(InGameManager&, bool training)> hook;
        return hook;
    }

    void InitBattle();
    void CreatePlayer();
    void CreateNPC();
    // Begins the start sequence (READY, FIGHT, then both fighters start).
    void StartFight();
    void BattleEnd(bool isWin);
    // A survival opponent is down: the next one comes once the fallen one has lain a second.
    void AskNextEnemy();
    void FighterFell();
    void CreateNewNpcEnemy();
    void Reborn();
    bool CanReborn() const { return RebornCounter < sMaxReborn; }
    void ChangeScene();
    void OnPause();
    void OnResume();

    // The level stats of a fighter as one side of this battle gets them: its own copy, with
    // maximum health × 1.2 (truncated) when the saved difficulty favours that side.
    static std::vector<CharacterInfo> LevelStatsFor(const std::vector<CharacterInfo>& table,
                                                    GameDifficulty saved, GameDifficulty boostedOn);
    // The saved difficulty of the progress record.
    static GameDifficulty SavedDifficulty();
    static const char* PhaseName(Phase p);
    sky::Json ToJson() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    // The match step of the frame: after both fighters, their hits and the skills have run.
    void LateUpdate() override;
    void OnDestroy() override;
    InGameManager();
    ~InGameManager() override;

    // The match's part of the saved fight (this driver's clock and flags and the match state the
    // fight writes: the outcome and the survival run).
    void PersistMatch(sky::StateArchive& ar);

private:
    BaseCharacter* CreateFighter(int row, const std::string& templatePath, GameDifficulty boostedOn,
                                 FighterHud* hub, sky::Node* spawn, int side);
    void PlayBoth(const std::string& anim);
    void SetPhase(Phase p);
    void StartSequenceStep(int frames);
    void ExchangeStep(int frames);
    void BringInNewEnemy();

    void StartRoundClock();
    bool wasFocused_ = true;
};
