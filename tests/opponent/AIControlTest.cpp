// The AI's decisions, driven through a stand-in fighter with scripted roll values.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FakeFighter.h"
#include "battle/MatchSetup.h"
#include "foundation/ConfigAI.h"
#include "foundation/ConfigTables.h"
#include "opponent/AIControl.h"
#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace {

// The rates are left unset, and the tests count on that: a draw of 0 must fail against a rate
// nobody raised, as in the "every roll failing" row, which draws four zeros and still expects
// None. A test then raises just the rates it is about.
ConfigAIRecord ZeroProfile() {
    ConfigAIRecord r;
    // Has to match the enemyAILv that SetUp() stores and the id that the missing-profile test
    // loads at its end.
    r.id = 7;
    r.melee_range = 70;
    r.defend_move_range = 100;
    r.strong_atk_range = 100;
    // Kept different from the default profile's 0.1, so that a test can tell from the delay which
    // of the two profiles was loaded.
    r.action_delay = 0.5f;
    return r;
}

// Fixture that puts a FakeFighter and the AIControl under test on one node. A test sets the
// fighter's public fields and the scripted draws, calls a thinking method directly, then reads
// what the AI asked for from went, blockTimes and moveDir. The fixture owns the engine; fighter
// and ai are plain pointers that it does not delete.
class AIControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        sky::EngineConfig cfg;
        engine = std::make_unique<sky::Engine>(cfg);
        // The table and the level are shared static state, so they are filled in before InitData()
        // and written afresh for each test.
        ConfigTables::configAI = std::make_shared<ConfigAI>();
        ConfigTables::configAI->records.push_back(ZeroProfile());
        MatchSetup::I()->enemyAILv = 7;
        sky::Node* n = engine->CreateNode("NPC_Test");
        fighter = n->AddComponent<FakeFighter>();
        ai = n->AddComponent<AIControl>();
        ai->InitData();
        // Reads the fixture's rolls at the time of the draw, so refilling the queue later takes
        // effect. Storing the rolls object itself as the source would keep a copy that Rolls()
        // could not reach.
        ai->randomSource = [this] { return rolls(); };
        // Past the opening in which an EASY opponent holds back its big moves.
        ai->fightFrames = AIControl::kEasyPatienceFrames;
    }
    // Runs while the fixture's members still exist and drops the shared table, so no later test
    // inherits these records. The level stays at 7.
    void TearDown() override { ConfigTables::configAI.reset(); }

    // Puts the player `d` units to the right of the opponent.
    void PlayerAt(float d) { fighter->oppPos = ai->node()->position() + sky::Vec3{d, 0, 0}; }
    // Replaces the queue, so draws left over from an earlier script are discarded. The used
    // counter is not reset.
    void Rolls(std::initializer_list<int> v) { rolls.values.assign(v.begin(), v.end()); }
    // Advances the engine in fixed steps, which is what lets delayed actions come due. The small
    // margin absorbs float rounding in t: for 0.45 s at 0.01 s it gives 45 steps, where a sum just
    // under 0.45 would otherwise add a 46th. Zero or negative seconds step nothing.
    void StepFor(float seconds, float dt = 0.01f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt)
            engine->Step(dt);
    }

    std::unique_ptr<sky::Engine> engine;
    FakeFighter* fighter = nullptr;
    AIControl* ai = nullptr;
    ScriptedRolls rolls;
};

// One row of the decision table: the fighter's situation, a change to the profile, the draws in
// the order they are consumed, and the task that must result.
struct PickCase {
    const char* name;
    float ki, maxKi;
    bool maxLevel, oppMaxLevel;
    float distance;
    // A plain function pointer, so a row can pass just a lambda without captures. It is applied to
    // a fresh zero profile.
    void (*tune)(ConfigAIRecord&);
    std::vector<int> rolls;
    TaskIndex expected;
};

// At distance 50 or 70 the rows draw the melee roll and, if it succeeds, one more to pick the
// attack. At 200 the order is charge (below 100 energy), transform (below the top level), melee,
// energy blast, ultimate, and the first success ends it. With energy 50 at the top level, {99, 99,
// 0} fails charge and melee, then 0 is below the blast rate of 1. Energy 25 of 100 charges with no
// draw at all.
TEST_F(AIControlTest, PicksTasksFromEnergyLevelDistanceAndRolls) {
    auto none = [](ConfigAIRecord&) {};
    // One draw is split into bands by these shares: 0 to 39 is the combo, 40 to 69 (40 + 30) the
    // strong attack, and 70 to 99 the counter. The draw 12339 becomes 39 and so lands on the last
    // value of the combo band.
    auto melee = [](ConfigAIRecord& r) {
        r.melee_rate = 100;
        r.atk_combo_rate = 40;
        r.atk_strong_rate = 30;
    };
    // Some rows pick draws that would give a different result if the rule were broken. At 100
    // energy the charge rate is 100, so a charge roll, had one been made, would succeed even on
    // 99; None shows there was none. The 100.8 row draws 99 against a transform rate of zero and
    // still transforms, because the player is at the top level and the opponent is not.
    const std::vector<PickCase> cases = {
        {"low energy far away always charges",
         25,
         100,
         false,
         false,
         200,
         none,
         {},
         TaskIndex::WantToChargeEnergy},
        {"full energy behind a top-level player transforms",
         100,
         100,
         false,
         true,
         200,
         none,
         {0},
         TaskIndex::WantToTransform},
        {"full energy transform roll",
         100,
         100,
         false,
         false,
         200,
         [](ConfigAIRecord& r) { r.transorm_rate = 10; },
         {9},
         TaskIndex::WantToTransform},
        {"energy charged past the maximum counts as full",
         100.8f,
         100,
         false,
         true,
         200,
         none,
         {99},
         TaskIndex::WantToTransform},
        {"full energy at the top level skips transforming",
         100,
         100,
         true,
         true,
         50,
         none,
         {99},
         TaskIndex::None},
        {"charge roll below 100 energy",
         60,
         200,
         false,
         false,
         200,
         [](ConfigAIRecord& r) { r.charge_rate = 50; },
         {49},
         TaskIndex::WantToChargeEnergy},
        {"no charge roll at 100 energy",
         100,
         200,
         false,
         false,
         200,
         [](ConfigAIRecord& r) { r.charge_rate = 100; },
         {99, 99, 99, 99},
         TaskIndex::None},
        {"combo share of the melee choice, taken modulo 100",
         50,
         100,
         false,
         false,
         50,
         melee,
         {0, 12339},
         TaskIndex::WantToAtk},
        {"strong share starts at the combo rate",
         50,
         100,
         false,
         false,
         50,
         melee,
         {0, 40},
         TaskIndex::WantToStrongAtk},
        {"strong share ends below combo + strong",
         50,
         100,
         false,
         false,
         50,
         melee,
         {0, 69},
         TaskIndex::WantToStrongAtk},
        {"the rest is the counter", 50, 100, false, false, 50, melee, {0, 99}, TaskIndex::WantToCounter},
        {"in melee range with no melee roll: nothing, no skill rolls",
         50,
         100,
         false,
         false,
         70,
         none,
         {99},
         TaskIndex::None},
        {"far away: energy blast roll",
         50,
         100,
         true,
         false,
         200,
         [](ConfigAIRecord& r) { r.normal_skill_rate = 1; },
         {99, 99, 0},
         TaskIndex::WantToNormalMove},
        {"far away: ultimate roll after the blast roll",
         50,
         100,
         true,
         false,
         200,
         [](ConfigAIRecord& r) { r.super_skill_rate = 100; },
         {99, 99, 99, 99},
         TaskIndex::WantToUltimateMove},
        {"far away, every roll failing: nothing",
         50,
         100,
         true,
         false,
         200,
         none,
         {0, 0, 0, 0},
         TaskIndex::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from the zero profile again, otherwise rates set by an earlier row would leak
        // into this one.
        ai->aiParam = ZeroProfile();
        c.tune(ai->aiParam);
        fighter->ki = c.ki;
        fighter->maxKi = c.maxKi;
        fighter->maxLevel = c.maxLevel;
        fighter->oppMaxLevel = c.oppMaxLevel;
        PlayerAt(c.distance);
        rolls.values.assign(c.rolls.begin(), c.rolls.end());
        EXPECT_EQ(ai->GetNewTask(), c.expected);
        // A skipped roll can still lead to the right task, so leftovers are checked too. The
        // opposite mistake, drawing too often, is reported by ScriptedRolls itself.
        EXPECT_TRUE(rolls.values.empty()) << "rolls left undrawn: " << rolls.values.size();
    }
}

TEST_F(AIControlTest, RollsAreFreshDrawsModulo100BelowTheRate) {
    // The first three draws reduce to 99, 0 and 49, and a roll succeeds when the result is
    // strictly below the rate: 49 fails against 49.
    Rolls({9999, 100, 5049, 0, 0});
    EXPECT_FALSE(ai->Roll(99)); // 99 is not below 99
    EXPECT_TRUE(ai->Roll(1));   // 100 % 100 = 0
    EXPECT_FALSE(ai->Roll(49));
    EXPECT_FALSE(ai->Roll(0));
    EXPECT_FALSE(ai->Roll(-5));
    // Rates of 0 and -5 fail but still consume a draw each. Scripts in the other tests therefore
    // need a value even for a roll that cannot succeed.
    EXPECT_EQ(rolls.used, 5);
}

TEST_F(AIControlTest, IdlePicksATaskOnOneFrameAndPursuesItOnTheNext) {
    ai->aiParam.melee_rate = 100;
    ai->aiParam.atk_combo_rate = 100;
    PlayerAt(200);
    Rolls({99, 99, 0, 0}); // charge and transform rolls fail, melee succeeds, combo chosen
    ai->IdleStateThinking();
    EXPECT_EQ(ai->currentTask, TaskIndex::WantToAtk);
    EXPECT_TRUE(fighter->went.empty());
    // The script is used up by now, so this call also shows that pursuing a chosen task draws
    // nothing: one more draw would fail the test.
    ai->IdleStateThinking(); // out of melee range: walk in
    EXPECT_EQ(fighter->went, std::vector<AIState>{AIState::Move});
}

// From Idle these three tasks wait out action_delay, 0.5 s in this profile, while isChangingState
// marks the pending action. The player stands at 60, inside the melee range of 70, so no walk is
// needed first.
TEST_F(AIControlTest, IdleInRangeWaitsTheActionDelayBeforeAMeleeAction) {
    struct Case {
        TaskIndex task;
        AIState state;
    };
    for (Case c :
         {Case{TaskIndex::WantToAtk, AIState::AtkCombo0}, Case{TaskIndex::WantToCounter, AIState::Counter},
          Case{TaskIndex::WantToStrongAtk, AIState::SuperMove}}) {
        SCOPED_TRACE(TaskIndexName(c.task));
        fighter->went.clear();
        ai->currentTask = c.task;
        PlayerAt(60);
        ai->IdleStateThinking();
        EXPECT_TRUE(ai->isChangingState);
        ai->IdleStateThinking(); // pending: nothing more happens
        // 0.45 s is short of the delay and the further 0.1 s takes it to 0.55 s, so the check does
        // not depend on the exact step on which the action fires.
        StepFor(0.45f);
        EXPECT_TRUE(fighter->went.empty());
        StepFor(0.1f);
        EXPECT_EQ(fighter->went, std::vector<AIState>{c.state});
        EXPECT_FALSE(ai->isChangingState);
    }
}

// The task is set by hand, so no roll is drawn. A blast or an ultimate that cannot be entered
// turns into charging, and wanting to transform also leads to the charging state.
TEST_F(AIControlTest, IdleEnergyTasksFireWhenAffordableAndChargeOtherwise) {
    struct Case {
        TaskIndex task;
        bool affordable;
        AIState expected;
    };
    for (Case c : {Case{TaskIndex::WantToUltimateMove, true, AIState::UltimateMove},
                   Case{TaskIndex::WantToUltimateMove, false, AIState::ChargeEnergy},
                   Case{TaskIndex::WantToNormalMove, true, AIState::NormalMove},
                   Case{TaskIndex::WantToNormalMove, false, AIState::ChargeEnergy},
                   Case{TaskIndex::WantToTransform, true, AIState::ChargeEnergy},
                   Case{TaskIndex::WantToChargeEnergy, true, AIState::ChargeEnergy}}) {
        fighter->went.clear();
        fighter->enterable.clear();
        // FakeFighter answers AICanEnter() from this set alone; its ki value plays no part in
        // affordability here.
        if (c.affordable) fighter->enterable = {AIState::UltimateMove, AIState::NormalMove};
        ai->currentTask = c.task;
        ai->IdleStateThinking();
        EXPECT_EQ(fighter->went, std::vector<AIState>{c.expected}) << TaskIndexName(c.task);
    }
}

TEST_F(AIControlTest, IdleGoesToWinOnceThePlayerIsDeadAndNeverMovesInTraining) {
    fighter->oppDead = true;
    ai->IdleStateThinking();
    EXPECT_EQ(fighter->went, std::vector<AIState>{AIState::Win});

    fighter->went.clear();
    fighter->oppDead = false;
    fighter->training = true;
    // The setup invites action as strongly as it can: a profile with real rates, a certain melee
    // roll and, below, a player who alternates between 40 and 400 so that both close and distant
    // choices would come up. Only the training flag holds the opponent still.
    ai->aiParam = AIControl::DefaultProfile();
    ai->aiParam.melee_rate = 100;
    ai->randomSource = [] { return 0; }; // every roll succeeds
    for (int i = 0; i < 100; ++i) {
        PlayerAt(i % 2 ? 40 : 400);
        ai->IdleStateThinking();
    }
    EXPECT_TRUE(fighter->went.empty());
    EXPECT_EQ(ai->currentTask, TaskIndex::None);
}

// One row of the reaction table. The five flags are the alerts in the order blast, ultimate,
// combo, strong attack, counter. The length of a block is compared apart from went because the AI
// passes it through AISetBlockTime() and not with the state.
struct ReactionCase {
    const char* name;
    bool normal, ultimate, combo, strong, counter;
    float distance;
    std::set<AIState> enterable;
    std::vector<int> rolls;
    std::vector<AIState> went;
    TaskIndex task;
    std::vector<float> blockTimes;
};

// The rates are set to 50, so 0 stands for success and 99 for failure. The three ultimate rows
// each spend a single draw: an answer that cannot be entered is passed over without one, and the
// block remains when neither dash nor ultimate is available. Defend range excludes its limit, so a
// combo at exactly 100 draws nothing. The strong attack takes two draws, the guard first and then
// the answer.
TEST_F(AIControlTest, ReactsToEachAlertOfThePlayer) {
    const std::vector<ReactionCase> cases = {
        {"energy blast: block 1.5 s",
         true,
         false,
         false,
         false,
         false,
         300,
         {},
         {0},
         {AIState::Block},
         TaskIndex::WantToAtk,
         {1.5f}},
        {"energy blast, defend roll failing: keep walking",
         true,
         false,
         false,
         false,
         false,
         300,
         {},
         {99},
         {},
         TaskIndex::WantToAtk,
         {}},
        {"ultimate: teleport-dash at it",
         false,
         true,
         false,
         false,
         false,
         300,
         {AIState::Dash},
         {0},
         {AIState::Dash},
         TaskIndex::WantToAtk,
         {}},
        {"ultimate without a dash: block 3.5 s",
         false,
         true,
         false,
         false,
         false,
         300,
         {},
         {0},
         {AIState::Block},
         TaskIndex::WantToAtk,
         {3.5f}},
        {"ultimate: answer with an own ultimate at once (the beams lock)",
         false,
         true,
         false,
         false,
         false,
         300,
         {AIState::UltimateMove},
         {0},
         {AIState::UltimateMove},
         TaskIndex::WantToAtk,
         {}},
        {"combo nearby: block 1.0 s",
         false,
         false,
         true,
         false,
         false,
         90,
         {},
         {0},
         {AIState::Block},
         TaskIndex::WantToAtk,
         {1.0f}},
        {"combo out of defend range: no roll",
         false,
         false,
         true,
         false,
         false,
         100,
         {},
         {},
         {},
         TaskIndex::WantToAtk,
         {}},
        {"strong attack nearby, not blocked (never at EASY): combo intention",
         false,
         false,
         false,
         true,
         false,
         90,
         {},
         {99, 0},
         {AIState::Idle},
         TaskIndex::WantToAtk,
         {}},
        {"counter nearby: strong-attack intention",
         false,
         false,
         false,
         false,
         true,
         90,
         {},
         {0},
         {AIState::Idle},
         TaskIndex::WantToStrongAtk,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ai->aiParam = ZeroProfile();
        ai->aiParam.defend_rate = ai->aiParam.dash_counter_rate = ai->aiParam.super_skill_rate = 50;
        ai->aiParam.counter_atk_rate = ai->aiParam.counter_strong_atk_rate =
            ai->aiParam.counter_counter_rate = 50;
        // The walk under way when the alert arrives. The rows keep the player at 90 or more,
        // beyond the melee range of 70, so this intention cannot end in an attack of its own and
        // blur the result.
        ai->currentTask = TaskIndex::WantToAtk;
        fighter->went.clear();
        fighter->blockTimes.clear();
        fighter->enterable = c.enterable;
        PlayerAt(c.distance);
        ai->alertNormalMove = c.normal;
        ai->alertUltimateMove = c.ultimate;
        ai->alertAtkCombo = c.combo;
        ai->alertAtkStrong = c.strong;
        ai->alertCounter = c.counter;
        rolls.values.assign(c.rolls.begin(), c.rolls.end());
        ai->MoveStateThinking();
        // With no reaction taken the walk goes on towards the player.
        if (c.went.empty()) {
            // Steering goes through AISetMoveDirection(), which leaves no entry in went, so going
            // on with the walk shows up as an empty list.
            EXPECT_EQ(fighter->went, std::vector<AIState>{});
        } else {
            EXPECT_EQ(fighter->went, c.went);
        }
        EXPECT_EQ(ai->currentTask, c.task);
        EXPECT_EQ(fighter->blockTimes, c.blockTimes);
        EXPECT_TRUE(rolls.values.empty());
        ai->ResetAlertData();
    }
    EXPECT_FALSE(ai->alertNormalMove || ai->alertUltimateMove || ai->alertAtkCombo || ai->alertAtkStrong ||
                 ai->alertCounter);
}

TEST_F(AIControlTest, MoveSteersTowardsThePlayerAndActsOnArrival) {
    ai->currentTask = TaskIndex::WantToAtk;
    // An offset of (300, 400) has length 500, so the unit direction is (0.6, 0.8).
    fighter->oppPos = ai->node()->position() + sky::Vec3{300, 400, 0};
    ai->MoveStateThinking();
    EXPECT_FLOAT_EQ(fighter->moveDir.x, 0.6f);
    EXPECT_FLOAT_EQ(fighter->moveDir.y, 0.8f);

    ai->currentTask = TaskIndex::WantToStrongAtk;
    // 90 is within the strong-attack range of 100 but outside the melee range of 70: the distance
    // that counts as arrival depends on the task. The combo below needs the player at 60.
    PlayerAt(90); // inside strong-attack range: at once, no delay
    ai->MoveStateThinking();
    EXPECT_EQ(fighter->went, std::vector<AIState>{AIState::SuperMove});
    // The direction from the previous call has to be cleared on arrival, or the fighter would keep
    // (0.6, 0.8) as its heading while attacking.
    EXPECT_EQ(fighter->moveDir, (sky::Vec2{0, 0}));

    fighter->went.clear();
    ai->currentTask = TaskIndex::WantToAtk;
    PlayerAt(60);
    ai->MoveStateThinking();
    EXPECT_EQ(fighter->went, std::vector<AIState>{AIState::AtkCombo0});

    fighter->went.clear();
    ai->currentTask = TaskIndex::WantToNormalMove;
    ai->MoveStateThinking(); // arrived with a task that is not melee: drop it
    EXPECT_EQ(fighter->went, std::vector<AIState>{AIState::Idle});
    EXPECT_EQ(ai->currentTask, TaskIndex::None);
}

// A landing combo: an EASY opponent lets go of it after a hit now and then (a roll below its drop
// rate), as a beginner does; from MEDIUM up it always goes on, with no roll drawn.
TEST_F(AIControlTest, OnlyAnEasyOpponentLetsGoOfALandingCombo) {
    // Taken from the AI so the test follows a change of the rate. The draws drop - 1 and drop sit
    // on either side of it, and with a rate of zero there would be no draw below it to try.
    const int drop = AIControl::ComboDropRate(0);
    ASSERT_GT(drop, 0);
    struct Case {
        int difficulty;
        std::vector<int> rolls;
        bool goesOn;
    };
    for (const Case& c :
         {Case{0, {drop - 1}, false}, Case{0, {drop}, true}, Case{1, {}, true}, Case{3, {}, true}}) {
        SCOPED_TRACE(c.difficulty);
        ai->aiParam.diffcult = c.difficulty;
        ai->currentTask = TaskIndex::WantToAtk;
        rolls.values.assign(c.rolls.begin(), c.rolls.end());
        fighter->went.clear();
        // The arguments are the step that has just ended, whether it hit, and whether it was
        // blocked. A landed step 1 leads to AtkCombo2, while letting go leads to Idle with the
        // task cleared.
        ai->AtkComboThinking(1, true, false);
        EXPECT_EQ(fighter->went, std::vector<AIState>{c.goesOn ? AIState::AtkCombo2 : AIState::Idle});
        EXPECT_EQ(ai->currentTask, c.goesOn ? TaskIndex::WantToAtk : TaskIndex::None);
        EXPECT_TRUE(rolls.values.empty());
    }
}

TEST_F(AIControlTest, ComboThinkingAfterAHitABlockAndAMiss) {
    ai->aiParam.counter_block_rate = 50;
    ai->aiParam.stop_atk_rate = 50;
    ai->currentTask = TaskIndex::WantToAtk;

    ai->AtkComboThinking(0, true, false); // hit: next step at once, no roll
    EXPECT_EQ(fighter->went, std::vector<AIState>{AIState::AtkCombo1});

    struct Case {
        bool blocked;
        float delay;
    };
    // A draw of 99 fails against both rates of 50, so the combo goes on, but after a pause: 0.05 s
    // when blocked, 0.1 s when it missed. The waits bracket it: three steps and then three more
    // for the block, eight and then three for the miss.
    for (Case c : {Case{true, 0.05f}, Case{false, 0.1f}}) {
        SCOPED_TRACE(c.blocked ? "blocked" : "missed");
        fighter->went.clear();
        Rolls({99});
        ai->AtkComboThinking(1, false, c.blocked);
        StepFor(c.delay - 0.02f);
        EXPECT_TRUE(fighter->went.empty());
        StepFor(0.03f);
        EXPECT_EQ(fighter->went, std::vector<AIState>{AIState::AtkCombo2});
    }

    fighter->went.clear();
    // 0 is below counter_block_rate. The new intention is stored and the fighter sent to Idle,
    // from where the strong attack can be pursued.
    Rolls({0});
    ai->AtkComboThinking(2, false, true); // blocked, counter-block roll: turn to a strong attack
    EXPECT_EQ(ai->currentTask, TaskIndex::WantToStrongAtk);
    EXPECT_EQ(fighter->went, std::vector<AIState>{AIState::Idle});

    fighter->went.clear();
    Rolls({0});
    ai->AtkComboThinking(1, false, false); // missed, stop roll: give up
    EXPECT_EQ(ai->currentTask, TaskIndex::None);
    EXPECT_EQ(fighter->went, std::vector<AIState>{AIState::Idle});
}

// Step 3 has no successor. After a hit, with a dash available and the roll won, the dash follows
// later; otherwise the combo just ends.
TEST_F(AIControlTest, LastComboStepDashesAfterwardsOrDropsTheIntention) {
    ai->aiParam.dash_atk_combo_rate = 50;
    fighter->enterable = {AIState::Dash};
    ai->currentTask = TaskIndex::WantToAtk;
    Rolls({0});
    ai->AtkComboThinking(3, true, false);
    // 18 steps without a dash and 4 more with one place the pause between 0.18 and 0.22 s.
    StepFor(0.18f);
    EXPECT_TRUE(fighter->went.empty());
    StepFor(0.04f);
    EXPECT_EQ(fighter->went, std::vector<AIState>{AIState::Dash});

    fighter->went.clear();
    ai->AtkComboThinking(3, false, true); // not a hit: no roll, intention dropped, no state change
    EXPECT_EQ(ai->currentTask, TaskIndex::None);
    EXPECT_TRUE(fighter->went.empty());
}

TEST_F(AIControlTest, DashesChainWhileAffordableUntilTheUltimateRollWins) {
    ai->aiParam.super_skill_rate = 50;
    fighter->enterable = {AIState::Dash, AIState::UltimateMove};
    // Three failed ultimate rolls give three dash restarts through AIResetDash(), and no state
    // change is requested, since the fighter is already dashing.
    Rolls({99, 99, 99});
    for (int i = 0; i < 3; ++i)
        ai->DashAtkThinking();
    EXPECT_EQ(fighter->resetDash, 3);
    Rolls({0});
    ai->DashAtkThinking();
    EXPECT_EQ(ai->currentTask, TaskIndex::WantToUltimateMove);
    EXPECT_EQ(fighter->went, std::vector<AIState>{AIState::Idle});

    // With nothing enterable there is no roll either, as the script is empty here. The dash is not
    // restarted and the ultimate intention from the call before is dropped.
    fighter->enterable.clear(); // energy ran short: the dash runs out by itself
    ai->DashAtkThinking();
    EXPECT_EQ(fighter->resetDash, 3);
    EXPECT_EQ(ai->currentTask, TaskIndex::None);
}

TEST_F(AIControlTest, AHitCancelsThePendingDelayedAction) {
    ai->currentTask = TaskIndex::WantToAtk;
    PlayerAt(50);
    ai->IdleStateThinking();
    ASSERT_TRUE(ai->isChangingState);
    StepFor(0.2f);
    ai->ForceStopTask(); // what the hit states do on entry
    EXPECT_FALSE(ai->isChangingState);
    EXPECT_EQ(ai->currentTask, TaskIndex::None);
    // 0.3 s of the 0.5 s delay were left at the stop, so a further second is long enough to reveal
    // an action that had merely lost its flag and was still scheduled.
    StepFor(1.0f);
    EXPECT_TRUE(fighter->went.empty());
}

// Conditions are set so that these calls would act if nothing were pending: an alert is raised,
// dash and ultimate are available and draws are 0. Full energy would lead to Idle and a landed
// step 0 to AtkCombo1. The engine is not stepped, so the pending attack itself cannot appear in
// went.
TEST_F(AIControlTest, APendingActionSilencesTheOtherThinking) {
    ai->currentTask = TaskIndex::WantToAtk;
    PlayerAt(50);
    ai->IdleStateThinking();
    ASSERT_TRUE(ai->isChangingState);
    fighter->enterable = {AIState::Dash, AIState::UltimateMove};
    ai->alertNormalMove = true;
    ai->randomSource = [] { return 0; };
    ai->MoveStateThinking();
    ai->ChargeEnergyStateThinking(true);
    ai->AtkComboThinking(0, true, false);
    ai->DashAtkThinking();
    EXPECT_TRUE(fighter->went.empty());
    EXPECT_EQ(fighter->resetDash, 0);
}

TEST_F(AIControlTest, FollowUpThinkingOfTheSpecialStates) {
    fighter->enterable = {AIState::NormalMove, AIState::Dash};
    // The two draws straddle the rate of 20: 19 restarts the move through AIResetMove(), 20 ends
    // it in Idle.
    Rolls({19, 20});
    ai->NormalMoveThinking(); // 20 % to fire again at EASY
    EXPECT_EQ(fighter->resetMove, 1);
    ai->NormalMoveThinking();
    EXPECT_EQ(fighter->went, std::vector<AIState>{AIState::Idle});

    fighter->went.clear();
    ai->aiParam.dash_atk_strong_rate = 50;
    // 0 is below 50 and gives the dash; 50 is not, and the fighter returns to Idle.
    Rolls({0, 50});
    ai->StrongAtkThinking();
    ai->StrongAtkThinking();
    EXPECT_EQ(fighter->went, (std::vector<AIState>{AIState::Dash, AIState::Idle}));

    fighter->went.clear();
    PlayerAt(50);
    // No draw is scripted for this call: being within melee range decides it. At 150 the dash
    // depends on its roll.
    ai->CounterThinking(); // still in melee range: go for the combo
    EXPECT_EQ(ai->currentTask, TaskIndex::WantToAtk);
    ai->aiParam.dash_atk_counter_rate = 50;
    PlayerAt(150);
    Rolls({0});
    ai->CounterThinking();
    EXPECT_EQ(fighter->went, (std::vector<AIState>{AIState::Idle, AIState::Dash}));
}

TEST_F(AIControlTest, BlockThinkingExtendsAgainstACombosAndStrikesBackInRange) {
    ai->aiParam.block_counter_rate = 50;
    ai->aiParam.melee_rate = 100;
    ai->aiParam.atk_combo_rate = 100;
    ai->alertAtkCombo = true;
    PlayerAt(50);
    // 99 fails against block_counter_rate, so the fighter stays in its block and gets another 0.4
    // s because the combo alert is still up. Extending the block is not a state change, hence the
    // empty went.
    Rolls({99});
    ai->BlockStateThinking();
    EXPECT_EQ(fighter->blockTimes, std::vector<float>{0.4f});
    EXPECT_TRUE(fighter->went.empty());
    ai->alertAtkCombo = false;
    Rolls({0, 0});
    ai->BlockStateThinking();
    EXPECT_EQ(ai->currentTask, TaskIndex::WantToAtk);
    EXPECT_EQ(fighter->went, std::vector<AIState>{AIState::Idle});
}

TEST_F(AIControlTest, ChargingEndsAtFullEnergyOrBreaksOffIntoMelee) {
    ai->currentTask = TaskIndex::WantToChargeEnergy;
    // The argument tells whether energy is full. If so, the charging task is done and is cleared
    // on the way to Idle.
    ai->ChargeEnergyStateThinking(true);
    EXPECT_EQ(ai->currentTask, TaskIndex::None);
    EXPECT_EQ(fighter->went, std::vector<AIState>{AIState::Idle});

    fighter->went.clear();
    ai->aiParam.melee_rate = 50;
    ai->aiParam.atk_combo_rate = 0;
    ai->aiParam.atk_strong_rate = 100;
    PlayerAt(90);
    // The first 0 wins the melee roll. The second picks the attack: with a combo rate of 0 it is
    // not below 0, but it is below 0 + 100, so the strong attack is chosen. The player at 90 is
    // outside melee range yet inside the defend range of 100, which is the limit that counts here.
    Rolls({0, 0});
    ai->ChargeEnergyStateThinking(false);
    EXPECT_EQ(ai->currentTask, TaskIndex::WantToStrongAtk);
    PlayerAt(100); // out of defend range: keep charging, no roll
    fighter->went.clear();
    ai->ChargeEnergyStateThinking(false);
    EXPECT_TRUE(fighter->went.empty());
}

TEST_F(AIControlTest, AMissingProfileIsReportedOnceAndTheDefaultIsUsed) {
    std::vector<std::string> errors;
    // The sink holds a reference to the local errors vector and must not outlive it.
    int sink = sky::Log::AddSink([&](sky::LogLevel l, const std::string& m) {
        if (l == sky::LogLevel::Error) errors.push_back(m);
    });
    ai->LoadProfile(4242);
    ai->LoadProfile(4242);
    // Taken out before the first ASSERT, since a failing ASSERT leaves the function at once and
    // would leave the sink registered with a dangling reference.
    sky::Log::RemoveSink(sink);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("4242"), std::string::npos);
    EXPECT_EQ(ai->aiParam.melee_range, 70);
    EXPECT_EQ(ai->aiParam.defend_move_range, 100);
    EXPECT_EQ(ai->aiParam.strong_atk_range, 100);
    EXPECT_FLOAT_EQ(ai->aiParam.action_delay, 0.1f);
    EXPECT_GT(ai->aiParam.melee_rate, 0);

    // The delay going from 0.1 back to 0.5 shows that an existing record replaces the default that
    // was in force.
    ai->LoadProfile(7);
    EXPECT_FLOAT_EQ(ai->aiParam.action_delay, 0.5f);
}

} // namespace

// A move of the player's reaches the AI a reaction delay after it began, drawn from the range of the
// profile's difficulty, for one step, and only if the player is still in it.
TEST_F(AIControlTest, AnswersComeAfterAHumanReactionDelay) {
    // The expected frame is the shortest delay of the difficulty plus the draw, counted in steps
    // of 1/30 s: 12 + 8 = 20 at difficulty 0, 3 + 3 = 6 at difficulty 3.
    struct Case {
        int difficulty;
        int draw; // the draw that picks the delay in the range
        int frames;
    };
    for (Case c : {Case{0, 0, 12}, Case{0, 8, 20}, Case{1, 0, 8}, Case{1, 6, 14}, Case{2, 0, 5},
                   Case{2, 4, 9}, Case{3, 0, 3}, Case{3, 3, 6}}) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << ", draw " << c.draw);
        ai->aiParam.diffcult = c.difficulty;
        // Without this the next SuperMove would count as a continuation of the last one and no new
        // delay would be drawn.
        ai->Notice(StateID::IdleStateID); // the last move is over
        Rolls({c.draw});
        ai->Notice(StateID::SuperMoveStateID);
        int seenAfter = -1;
        // The limit of 25 lies above the longest delay of 20, so an alert that does not come ends
        // the loop and leaves -1 to be reported.
        for (int f = 1; f <= 25 && seenAfter < 0; ++f) {
            engine->Step(1.0f / 30);
            ai->Tick(StateID::SuperMoveStateID);
            // Read before the reset below, which clears the flag on each pass.
            if (ai->alertAtkStrong) seenAfter = f;
            ai->ResetAlertData();
        }
        EXPECT_EQ(seenAfter, c.frames);
    }
    // The next steps of one combo are the same move: the delay runs from its first step.
    ai->aiParam.diffcult = 3;
    // At difficulty 3 a draw of 3 means 6 frames. One passes before the second Notice() and five
    // after it, so the alert is up in time only if that second call did not restart the delay. It
    // draws nothing either, the script being empty.
    Rolls({3});
    ai->Notice(StateID::AtkComboStateID);
    engine->Step(1.0f / 30);
    ai->Notice(StateID::AtkComboStateID);
    for (int f = 0; f < 5; ++f) {
        engine->Step(1.0f / 30);
        ai->Tick(StateID::AtkComboStateID);
    }
    EXPECT_TRUE(ai->alertAtkCombo);
    ai->ResetAlertData();
    // A move the player has left before the delay passed gets no answer.
    ai->Notice(StateID::IdleStateID);
    // The answer would be due after 3 frames. Six are run with Tick() being told that the player
    // is idle, so it lapses.
    Rolls({0});
    ai->Notice(StateID::NormalMoveStateID);
    for (int f = 0; f < 6; ++f) {
        engine->Step(1.0f / 30);
        ai->Tick(StateID::IdleStateID);
        EXPECT_FALSE(ai->alertNormalMove);
    }
}

// The third strong attack in a row is read: the AI guards against it without a roll for the guard.
TEST_F(AIControlTest, TheSameMoveThreeTimesRunningIsRead) {
    // With the profile's rates at zero, even a draw of 0 fails against them. The block on the
    // third round therefore comes from the repetition and not from the profile.
    ai->aiParam = ZeroProfile();
    ai->aiParam.diffcult = 3;
    PlayerAt(90);
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        // Separates the rounds into three moves. The idle time in between does not break the run
        // of equal moves.
        ai->Notice(StateID::IdleStateID);
        Rolls({0});
        ai->Notice(StateID::SuperMoveStateID);
        // A draw of 0 at difficulty 3 is a delay of 3 frames, so the alert is up exactly as this
        // loop ends and MoveStateThinking() can answer it.
        for (int f = 0; f < 3; ++f) {
            engine->Step(1.0f / 30);
            ai->Tick(StateID::SuperMoveStateID);
        }
        EXPECT_EQ(ai->alertRepeated, n == 3);
        fighter->went.clear();
        fighter->blockTimes.clear();
        // Read (under HELL's rate) the third time; before that the guard roll and the profile's
        // answer (rate 0) both fail.
        if (n == 3)
            Rolls({0});
        else
            Rolls({99, 99});
        ai->MoveStateThinking();
        EXPECT_EQ(fighter->blockTimes.empty(), n < 3);
        ai->ResetAlertData();
    }
}
