// The opponent's controller and states on real fighters: damage intake, level-ups, the alerts
// from the player's state changes, the outcome of its knock-out and the AI's hold on its states.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/InGameManager.h"
#include "battle/MatchSetup.h"
#include "fighter/PlayerControl.h"
#include "foundation/ConfigAI.h"
#include "foundation/ConfigTables.h"
#include "opponent/NPCAtkComboState.h"
#include "opponent/NPCBlockState.h"
#include "opponent/NPCHitNormalState.h"
#include "opponent/NPCNormalMoveState.h"
#include "opponent/NpcControl.h"
#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/Events.h"
#include "platform/Log.h"

namespace {

// Checks the opponent by calling its controller directly and reading back its state, health,
// energy and the AI's fields. Level and Profile supply small fighter and AI data, and the
// fixture's Build turns them into two linked fighters on one engine. MatchSetup, InGameManager and
// ConfigTables are reached as shared objects, so SetUp fills the AI table before Build, and values
// set on them carry over until something resets them. Where time matters, tests step frames of
// 1/30 s and replace randomSource to fix the outcome of the rolls.
CharacterInfo Level(int maxHP, float maxKI, int def = 3) {
    CharacterInfo c;
    c.fighterName = "Tester";
    c.animatorController = "default";
    c.maxHP = maxHP;
    c.maxKI = maxKI;
    c.def = def;
    c.moveSpd = {200, 100};
    c.atkData.resize(4);
    for (auto& a : c.atkData) {
        a.changeTime = 0.2f;
        a.endTime = 0.5f;
    }
    c.dashStateData = {0.1f, 0.3f, 0.6f, 20};
    c.normalMoveData.endTime = 0.4f;
    c.normalMoveData.kiCost = 10;
    c.ultimateMoveData.kiCost = 60;
    c.ultimateMoveData.endTime = 2;
    HitData h;
    h.index = HitDataIndexName::ATK_COMBO_1;
    h.damage = 10;
    h.stunTime = 0.3f;
    c.hitDataList.push_back(h);
    return c;
}

// The id is the same 3 that SetUp writes to enemyAILv; change the two together.
ConfigAIRecord Profile() {
    ConfigAIRecord r = AIControl::DefaultProfile();
    r.id = 3;
    return r;
}

// player and npc are plain pointers to components on the engine's nodes, so they must not be used
// once the engine is gone. gtest destroys the fixture after TearDown, so the AI table is dropped
// while the engine still exists.
class NpcControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        sky::Log::SetConsole(false);
        sky::EngineConfig cfg;
        engine = std::make_unique<sky::Engine>(cfg);
        ConfigTables::configAI = std::make_shared<ConfigAI>();
        ConfigTables::configAI->records.push_back(Profile());
        gm = MatchSetup::I();
        gm->enemyAILv = 3;
    }
    void TearDown() override { ConfigTables::configAI.reset(); }

    // Builds both fighters, links them and starts the fight; the player stands `gap` to the left.
    void Build(std::vector<CharacterInfo> npcLevels, float gap = 300) {
        sky::Node* p = engine->CreateNode("PLAYER");
        p->CreateChild("BODY");
        player = p->AddComponent<PlayerControl>();
        sky::Node* n = engine->CreateNode("AI");
        n->CreateChild("BODY");
        npc = n->AddComponent<NpcControl>();
        n->AddComponent<AIControl>();
        p->setPosition({-gap, 0, 0});
        player->InitFighter({Level(1000, 100)});
        npc->InitFighter(npcLevels);
        // Both links are in place before either StartFight, so neither fighter starts without an
        // opponent.
        player->opponent = npc;
        npc->opponent = player;
        player->StartFight();
        npc->StartFight();
    }

    // A second Build in one test adds another pair to the same engine; player and npc then point
    // to the newest pair.
    std::unique_ptr<sky::Engine> engine;
    MatchSetup* gm = nullptr;
    PlayerControl* player = nullptr;
    NpcControl* npc = nullptr;
};

TEST(NpcDamage, PowerBoosterRoundsHalvesToEvenInSinglePrecision) {
    struct Case {
        int damage, boosted;
    };
    // The results fit a factor of 1.3: 5 gives 6.5 and 25 gives 32.5, which go down to the even 6
    // and 32, while 15 gives 19.5 and goes up to 20. The 15 also pins the precision: 15 * 1.3f
    // worked out in double is just under 19.5 and would round to 19.
    for (Case c : {Case{5, 6}, Case{10, 13}, Case{15, 20}, Case{25, 32}, Case{1, 1}, Case{0, 0}}) {
        EXPECT_EQ(NpcControl::BoostedDamage(c.damage, true), c.boosted) << c.damage;
        EXPECT_EQ(NpcControl::BoostedDamage(c.damage, false), c.damage) << c.damage;
    }
}

TEST_F(NpcControlTest, StartsWithHalfEnergyAndTableHealthWhateverTheBoosters) {
    gm->BoostKi = gm->BoostHp = true;
    Build({Level(1000, 100, 7)});
    // Half of the level's maxKI of 100, even with BoostKi on.
    EXPECT_FLOAT_EQ(npc->KI(), 50);
    EXPECT_EQ(npc->maxHP, 1000);
    EXPECT_EQ(npc->HP(), 1000);
    EXPECT_EQ(npc->def, 7);
    EXPECT_EQ(npc->node()->name(), "NPC_Tester");
    EXPECT_EQ(npc->stateID(), StateID::IdleStateID);
}

TEST_F(NpcControlTest, TakesBoostedDamageAndNoneInTraining) {
    gm->BoostPower = true;
    Build({Level(1000, 100)});
    npc->OnGetDamage(25);
    // 25 * 1.3 is 32.5, rounded to the even 32, which leaves 968.
    EXPECT_EQ(npc->HP(), 1000 - 32);
    npc->trainingMode = true;
    npc->OnGetDamage(25);
    EXPECT_EQ(npc->HP(), 1000 - 32);
}

TEST_F(NpcControlTest, LevelUpAddsTheHealthGainAndStopsAtTheLastLevel) {
    Build({Level(1000, 100, 1), Level(1500, 200, 9)});
    npc->SetHP(400);
    npc->PowerUpLevel();
    EXPECT_EQ(npc->currentPowerLevel, 1);
    // The gain is the difference of the two maxima, not a refill: 400 + (1500 - 1000) = 900.
    EXPECT_EQ(npc->HP(), 900);
    EXPECT_EQ(npc->maxHP, 1500);
    EXPECT_FLOAT_EQ(npc->maxKI, 200);
    EXPECT_EQ(npc->def, 9);
    // Index 1 is the last of the two levels, so this call must change nothing, and above all not
    // add the 500 again.
    npc->PowerUpLevel();
    EXPECT_EQ(npc->currentPowerLevel, 1);
    EXPECT_EQ(npc->HP(), 900);
}

// The player's moves start the AI's reaction delay; everything else the player does is no move to
// answer. (The delay itself: AIControlTest.AnswersComeAfterAHumanReactionDelay.)
TEST_F(NpcControlTest, ThePlayersMovesAreNoticedForAnAnswer) {
    Build({Level(1000, 100)});
    AIControl* ai = npc->aiControl;
    for (StateID id : {StateID::AtkComboStateID, StateID::SuperMoveStateID, StateID::NormalMoveStateID,
                       StateID::CounterStateID, StateID::DashStateID, StateID::UltimateMoveStateID}) {
        // An idle alert separates one move from the next, and seenMove is then cleared by hand, so
        // the check below can pass only through the alert for this id.
        npc->AlertAI(StateID::IdleStateID);
        ai->seenMove = StateID::NullStateID;
        npc->AlertAI(id);
        EXPECT_EQ(ai->seenMove, id) << int(id);
        // No frame is stepped in this loop, so the answer must be set for a later frame than the
        // current one.
        EXPECT_GT(ai->reactAtFrame, sky::Time().frameCount) << "an answer waits" << int(id);
    }
    for (StateID id :
         {StateID::IdleStateID, StateID::MoveStateID, StateID::BlockStateID, StateID::ChargeEnergyStateID,
          StateID::HitNormalStateID, StateID::HitHardStateID, StateID::NullStateID}) {
        ai->seenMove = StateID::NullStateID;
        npc->AlertAI(id);
        EXPECT_EQ(ai->seenMove, StateID::NullStateID) << int(id);
    }
    // Through the player's own switch; the charge of an ultimate too.
    player->ChangeState(player->states.atkCombo[0]);
    // Nothing calls AlertAI here: the player's state switch has to reach the AI through the
    // opponent link set in Build.
    EXPECT_EQ(ai->seenMove, StateID::AtkComboStateID);
    npc->AlertAI(StateID::IdleStateID);
    npc->AlertUltimateMove();
    EXPECT_EQ(ai->seenMove, StateID::UltimateMoveStateID);
}

TEST_F(NpcControlTest, OpponentStateChangesAreReportedAsNpcEvents) {
    Build({Level(1000, 100)});
    std::vector<nlohmann::json> lines;
    int id = sky::Events::AddListener([&](const nlohmann::json& j) {
        if (j.value("type", "") == "state") lines.push_back(j);
    });
    npc->ChangeState(npc->states.block);
    // The listener holds a reference to the local list, so it is removed before an ASSERT can
    // leave the test early.
    sky::Events::RemoveListener(id);
    // Exactly one event for one switch; the ASSERT also protects the lines[0] reads below.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["fighter"], "npc");
    EXPECT_EQ(lines[0]["class"], "NPCBlockState");
}

TEST_F(NpcControlTest, InTrainingTheOpponentNeverLeavesIdle) {
    gm->gameMode = GameMode::TRAINING;
    Build({Level(1000, 100)}, 40);
    npc->aiControl->randomSource = [] { return 0; }; // every roll succeeds
    // 120 frames are 4 s, spent at a distance of 40 where the opponent could otherwise attack.
    for (int i = 0; i < 120; ++i) {
        engine->Step(1.0f / 30);
        ASSERT_EQ(npc->stateID(), StateID::IdleStateID) << "frame " << i;
    }
    gm->gameMode = GameMode::ARCADE;
}

TEST_F(NpcControlTest, AHitCancelsTheDelayedAttackSoNoneComesOutOfTheReaction) {
    Build({Level(1000, 100)}, 40);
    AIControl* ai = npc->aiControl;
    // Half a second is about 15 frames, so the attack is still pending after the single step
    // below.
    ai->aiParam.action_delay = 0.5f;
    ai->currentTask = TaskIndex::WantToAtk;
    engine->Step(1.0f / 30); // idle, in melee range: the combo is scheduled
    ASSERT_TRUE(ai->isChangingState);
    HitData h;
    h.damage = 10;
    h.stunTime = 2; // still reeling when the attack would have started
    npc->OnGetHit(h, {});
    EXPECT_EQ(npc->stateID(), StateID::HitNormalStateID);
    EXPECT_FALSE(ai->isChangingState);
    EXPECT_EQ(ai->currentTask, TaskIndex::None);
    // 30 frames are 1 s: past the 0.5 s delay but inside the 2 s stun, so an attack that had
    // survived the hit would show as a change of state.
    for (int i = 0; i < 30; ++i)
        engine->Step(1.0f / 30);
    EXPECT_EQ(npc->stateID(), StateID::HitNormalStateID);
}

TEST_F(NpcControlTest, BlockTimeIsOnlyRaisedAndTheBlockEndsWhenItRunsOut) {
    Build({Level(1000, 100)});
    // Starts from zero so that the time checked below comes from the two calls alone.
    static_cast<NPCBlockState*>(npc->states.block)->blockTime = 0;
    npc->AISetBlockTime(1.5f);
    // Shorter than the 1.5 s already set, so it must not cut the block down.
    npc->AISetBlockTime(0.4f);
    EXPECT_FLOAT_EQ(static_cast<NPCBlockState*>(npc->states.block)->blockTime, 1.5f);
    npc->AIGo(AIState::Block);
    npc->aiControl->randomSource = [] { return 9999; }; // no roll succeeds
    // 44 frames are about 1.47 s, just short of the 1.5 s block.
    for (int i = 0; i < 44; ++i)
        engine->Step(1.0f / 30);
    EXPECT_EQ(npc->stateID(), StateID::BlockStateID);
    // Three more make 47 frames, about 1.57 s, so the block has run out. The next state is left
    // open; it only must not be the block.
    for (int i = 0; i < 3; ++i)
        engine->Step(1.0f / 30);
    EXPECT_NE(npc->stateID(), StateID::BlockStateID);
}

TEST_F(NpcControlTest, FiringAgainInPlaceAlternatesHandsAndPaysEachTime) {
    Build({Level(1000, 100)});
    // Enough for the three shots below at a kiCost of 10 each: 40, 30, 20, 10.
    npc->SetKI(40);
    npc->AIGo(AIState::NormalMove);
    EXPECT_FALSE(static_cast<NPCNormalMoveState*>(npc->states.normalMove)->isLeftHand);
    // Restarts the move without leaving its state, which is what flips the hand.
    npc->AIResetMove();
    EXPECT_TRUE(static_cast<NPCNormalMoveState*>(npc->states.normalMove)->isLeftHand);
    npc->AIResetMove();
    EXPECT_FALSE(static_cast<NPCNormalMoveState*>(npc->states.normalMove)->isLeftHand);
    EXPECT_FLOAT_EQ(npc->KI(), 10);
    EXPECT_EQ(npc->stateID(), StateID::NormalMoveStateID);
}

TEST_F(NpcControlTest, KnockOutDecidesTheBattleOrBringsTheNextSurvivalOpponent) {
    struct Case {
        GameMode mode;
        size_t beaten;
        bool battleEnds;
    };
    // Arcade ends with the first knock-out. Survival goes on with 2 opponents beaten and ends with
    // 4.
    for (Case c : {Case{GameMode::ARCADE, 0, true}, Case{GameMode::SURVIVAL, 2, false},
                   Case{GameMode::SURVIVAL, 4, true}}) {
        SCOPED_TRACE(int(c.mode) * 10 + int(c.beaten));
        gm->gameMode = c.mode;
        // The length of this list stands for the number of opponents beaten.
        gm->arcadeLastEnemy.assign(c.beaten, 1);
        // The manager is shared between the cases, and the arcade case leaves this flag true.
        InGameManager::I()->battleEnded = false;
        // Each case needs a new pair, because a dead opponent refuses to change state.
        Build({Level(1000, 100)});
        npc->OnDead();
        EXPECT_TRUE(npc->isDead());
        EXPECT_EQ(npc->currentState, npc->states.dead);
        EXPECT_EQ(InGameManager::I()->battleEnded, c.battleEnds);
        // The player goes into its win state only when the battle is over, not when another
        // opponent follows.
        EXPECT_EQ(player->currentState == player->states.win, c.battleEnds);
        npc->ChangeState(npc->states.idle); // refused once dead
        EXPECT_EQ(npc->currentState, npc->states.dead);
    }
    gm->gameMode = GameMode::ARCADE;
    gm->arcadeLastEnemy.clear();
}

} // namespace

namespace {

// A combo-like run of normal hits, one every `every` seconds, for `seconds`; true when the opponent
// went into its guard during it.
bool GuardsDuringHitsEvery(sky::Engine& engine, NpcControl* npc, float every, float seconds) {
    HitData h;
    h.damage = 1;
    // Longer than the 0.22 s between hits that the test below uses, so each new hit lands before
    // the last stun has worn off.
    h.stunTime = 0.27f;
    float next = 0;
    for (float t = 0; t < seconds; t += 1.0f / 30) {
        if (t >= next && npc->stateID() != StateID::BlockStateID) {
            npc->OnGetHit(h, {});
            // Counts on from the planned time rather than from t, so rounding to whole frames does
            // not add up: hits due at 0.22 and 0.44 s land at about 0.23 and 0.47 s.
            next += every;
        }
        engine.Step(1.0f / 30);
        // Looked at after every frame, so even a short guard is caught.
        if (npc->stateID() == StateID::BlockStateID) return true;
    }
    return false;
}

} // namespace

TEST_F(NpcControlTest, AnEasyOpponentBreaksOutOfALongRunOfStunsIntoAGuard) {
    struct Case {
        int difficulty;
        bool breaksFree;
    } cases[] = {{0, true}, {1, false}, {2, false}, {3, false}};
    for (const Case& c : cases) {
        // Hits of 1 damage barely touch 100000 health, so no knock-out cuts the run short.
        Build({Level(100000, 100)}, 40);
        npc->aiControl->aiParam.diffcult = c.difficulty;
        npc->aiControl->randomSource = [] { return 9999; }; // no roll succeeds: no reaction of its own
        // 2.5 s at one hit every 0.22 s makes 12 hits if no guard comes in between.
        EXPECT_EQ(GuardsDuringHitsEvery(*engine, npc, 0.22f, 2.5f), c.breaksFree)
            << "difficulty " << c.difficulty;
    }
    // A single long stun is no run: AHitCancelsTheDelayedAttack... keeps a 2 s stun whole.
}
