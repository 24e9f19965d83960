// The match state: opponent and profile draws, the survival run, the resets and the rewards.
#include <set>

#include "battle/MatchSetup.h"
#include "foundation/ConfigAI.h"
#include "foundation/ConfigBattleMap.h"
#include "foundation/ConfigFighter.h"
#include "foundation/ConfigGameMode.h"
#include "tests/foundation/FoundationFixture.h"

namespace {

// The tables are loaded again for each test, so a test may alter them, as the one that empties the
// AI records does.
class GameManagerTest : public FoundationTest {
protected:
    void SetUp() override {
        StartEngine();
        // The fixture tables: 8 fighters (row 2 is COMMING_SOON), 3 stages, AI profiles 100..105
        // (difficulty 0: 100, 101; 1: 102; 2: 103; 3: 104, 105), rewards 100 + difficulty.
        ConfigTables::configFighter = ConfigFighter::LoadAs<ConfigFighter>("DataTable/ConfigFighter").value();
        ConfigTables::configAI = ConfigAI::LoadAs<ConfigAI>("DataTable/ConfigAI").value();
        ConfigTables::configBattleMap =
            ConfigBattleMap::LoadAs<ConfigBattleMap>("DataTable/ConfigBattleMap").value();
        ConfigTables::configGameMode =
            ConfigGameMode::LoadAs<ConfigGameMode>("DataTable/ConfigGameMode").value();
        gm = MatchSetup::I();
    }
    MatchSetup* gm = nullptr;
};

// With the fixture's base reward of 100 plus difficulty, the expected factors are 0, one half, 2,
// 4 and 6 for none to four beaten. Halving drops the remainder, so 101 pays 50, while four beaten
// at MEDIUM pays 6 * 101 = 606.
TEST_F(GameManagerTest, SurvivalRewardsGrowWithTheOpponentsBeaten) {
    gm->gameMode = GameMode::SURVIVAL;
    struct Case {
        GameDifficulty difficulty;
        int beaten, reward;
    } cases[] = {
        {GameDifficulty::EASY, 0, 0},     {GameDifficulty::EASY, 1, 50},
        {GameDifficulty::EASY, 2, 200},   {GameDifficulty::EASY, 3, 400},
        {GameDifficulty::EASY, 4, 600},   {GameDifficulty::MEDIUM, 1, 50}, // 101 / 2
        {GameDifficulty::MEDIUM, 4, 606},
    };
    for (const auto& c : cases) {
        gm->gameDifficulty = c.difficulty;
        // Only the length of the list matters here; the zeros are filler ids.
        gm->arcadeLastEnemy.assign(static_cast<size_t>(c.beaten), 0);
        EXPECT_EQ(gm->GetVeskeReward(), c.reward) << static_cast<int>(c.difficulty) << " beaten " << c.beaten;
    }
    // The list still holds four entries from the last case, so 103 shows that the mode alone
    // switches the survival scaling off.
    gm->gameMode = GameMode::VERSUS;
    gm->gameDifficulty = GameDifficulty::HELL;
    EXPECT_EQ(gm->GetVeskeReward(), 103); // other modes: the base reward, whatever the run
}

// Eight fighters less row 2 and player 5 leave six candidates, enough for five opponents without a
// repeat.
TEST_F(GameManagerTest, ASurvivalRunMeetsFiveDifferentOpponentsNeverTheComingSoonOrThePlayer) {
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        sky::Rand().Seed(seed);
        gm->gameMode = GameMode::SURVIVAL;
        gm->gameDifficulty = GameDifficulty::EASY;
        gm->player = 5;
        // The previous seed leaves four entries in arcadeLastEnemy; emptying it here gives the
        // next seed a full run.
        gm->ClearToMenu();
        gm->OnPlay();
        std::set<int> met{gm->npc};
        while (!gm->CheckEndSurvivalMode()) {
            gm->NextEnemy();
            met.insert(gm->npc);
            EXPECT_EQ(gm->defaultViewIndex, ViewIndex::PrepareFightView);
            EXPECT_GE(gm->map, 0);
            EXPECT_LT(gm->map, 3);
        }
        // The list ends one shorter than the set of opponents met: OnPlay draws the first and four
        // NextEnemy calls bring the rest.
        EXPECT_EQ(gm->arcadeLastEnemy.size(), 4u);
        EXPECT_EQ(met.size(), 5u) << "seed " << seed;
        EXPECT_FALSE(met.count(2)) << "COMMING_SOON offered, seed " << seed;
        EXPECT_FALSE(met.count(5)) << "the player's own fighter offered, seed " << seed;
        EXPECT_TRUE(gm->enemyAILv == 100 || gm->enemyAILv == 101);
    }
}

TEST_F(GameManagerTest, OnPlayDrawsWhatTheModeNeeds) {
    gm->player = 0;
    gm->npc = 3;
    // No profile row has the id 999, so finding it afterwards shows that training drew none.
    gm->enemyAILv = 999;
    gm->gameDifficulty = GameDifficulty::HELL;

    gm->gameMode = GameMode::TRAINING;
    gm->OnPlay();
    EXPECT_EQ(gm->npc, 3);
    EXPECT_EQ(gm->enemyAILv, 999);

    gm->gameMode = GameMode::VERSUS;
    gm->OnPlay();
    EXPECT_EQ(gm->npc, 3); // chosen by the player
    EXPECT_TRUE(gm->enemyAILv == 104 || gm->enemyAILv == 105);

    std::set<int> drawn;
    gm->gameMode = GameMode::ARCADE;
    // With even draws, sixty tries over six candidates miss a given one about once in 56,000 runs.
    for (int i = 0; i < 60; ++i) {
        gm->OnPlay();
        drawn.insert(gm->npc);
    }
    // Every selectable fighter but the player's; repeats between matches are allowed.
    EXPECT_EQ(drawn, (std::set<int>{1, 3, 4, 5, 6, 7}));
}

// ResetVersusMatch keeps the pairing, stage, profile and bonus; ClearToMenu also zeroes the bonus
// and goes back to mode selection; ResetNewMatch keeps the bonus but draws opponent, stage and
// profile anew. All three empty the beaten list and zero currentHP.
TEST_F(GameManagerTest, TheThreeResetsClearTheRunAndPickTheMenusFirstView) {
    // Called before each reset, so that values cleared by one cannot make the checks on the next
    // one pass.
    auto dirty = [&] {
        gm->player = 0;
        gm->npc = 3;
        gm->map = 1;
        gm->enemyAILv = 101;
        gm->currentHP = 55;
        gm->totalBonus = 9;
        gm->arcadeLastEnemy = {1, 4};
        gm->gameMode = GameMode::ARCADE;
        gm->gameDifficulty = GameDifficulty::EASY;
    };
    dirty();
    gm->ResetVersusMatch();
    EXPECT_EQ(std::tie(gm->player, gm->npc, gm->map, gm->enemyAILv), std::make_tuple(0, 3, 1, 101));
    EXPECT_EQ(gm->currentHP, 0);
    EXPECT_EQ(gm->totalBonus, 9);
    EXPECT_TRUE(gm->arcadeLastEnemy.empty());
    EXPECT_EQ(gm->defaultViewIndex, ViewIndex::PrepareFightView);

    dirty();
    gm->ClearToMenu();
    EXPECT_EQ(std::tie(gm->npc, gm->map), std::make_tuple(3, 1));
    EXPECT_EQ(gm->currentHP, 0);
    EXPECT_EQ(gm->totalBonus, 0);
    EXPECT_TRUE(gm->arcadeLastEnemy.empty());
    EXPECT_EQ(gm->defaultViewIndex, ViewIndex::SelectModeView);

    // A new match draws again: over a few seeds the opponent, stage and profile all change.
    bool npcChanged = false, mapChanged = false, aiChanged = false;
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        sky::Rand().Seed(seed);
        dirty();
        gm->ResetNewMatch();
        EXPECT_EQ(gm->currentHP, 0);
        EXPECT_EQ(gm->totalBonus, 9);
        EXPECT_TRUE(gm->arcadeLastEnemy.empty());
        EXPECT_EQ(gm->defaultViewIndex, ViewIndex::PrepareFightView);
        EXPECT_NE(gm->npc, 0);
        // A single draw may land on the old value by chance, so changes are gathered over all ten
        // seeds.
        npcChanged |= gm->npc != 3;
        mapChanged |= gm->map != 1;
        aiChanged |= gm->enemyAILv != 101;
    }
    EXPECT_TRUE(npcChanged && mapChanged && aiChanged);
}

TEST_F(GameManagerTest, DrawsFromAnEmptyListKeepTheCurrentChoice) {
    ConfigTables::configAI->records.clear();
    gm->enemyAILv = 42;
    gm->RandomEnemyAI();
    EXPECT_EQ(gm->enemyAILv, 42);
    EXPECT_FALSE(errors.empty());
}

TEST_F(GameManagerTest, ABattleRequestSetsTheMatchAndDropsBoostersInPractice) {
    auto req = BattleRequest::Parse("player=1,npc=4,map=2,mode=TRANING,difficulty=HARD,boost=power+hp+ki");
    ASSERT_TRUE(req.ok()) << req.error();
    gm->ApplyBattleRequest(req.value());
    EXPECT_EQ(std::tie(gm->player, gm->npc, gm->map), std::make_tuple(1, 4, 2));
    EXPECT_EQ(gm->gameMode, GameMode::TRAINING);
    EXPECT_EQ(gm->gameDifficulty, GameDifficulty::HARD);
    // Profile 103 is the only one for difficulty 2, so this draw has a single outcome.
    EXPECT_EQ(gm->enemyAILv, 103);
    EXPECT_FALSE(gm->BoostPower || gm->BoostHp || gm->BoostKi);

    // Outside practice a requested booster is kept, and one not named stays off.
    gm->ApplyBattleRequest(BattleRequest::Parse("mode=1,boost=ki").value());
    EXPECT_TRUE(gm->BoostKi);
    EXPECT_FALSE(gm->BoostPower);
}

} // namespace
