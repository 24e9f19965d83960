// The battle driver on the game's own data: the start sequence, the health factors of the
// difficulties, the survival exchange with its rewards, and the revives.
#include <set>

#include "BattleFixture.h"
#include "battle/FighterHud.h"
#include "battle/InGameGUI.h"
#include "fighter/FighterControl.h"
#include "fighter/StateID.h"
#include "foundation/ConfigFighter.h"
#include "foundation/ConfigGameMode.h"
#include "foundation/ConfigTables.h"
#include "platform/Ads.h"
#include "screens/RewardView.h"
#include "screens/ViewManager.h"

namespace {

// Plays whole battles frame by frame and compares what they report, as events and in the fighters'
// own fields, with the expected timings and payouts. The battle tests share one path: Boot takes a
// request string, StepToBattle runs until there is a battle, and StepUntil waits for an event and
// gives its frame, or a negative number when it does not come. Fighters stay in NullStateID until
// fightStart, so the tests wait for that event before they knock anyone out. Only the level-stats
// test works without a battle. Expected times are seconds multiplied by kFps.
constexpr int kFps = 30;

TEST_F(BattleTest, TheStartSequenceAnnouncesAtOneAndAHalfAndTwoPointSevenSecondsAndReleasesAtThreeAndAHalf) {
    Boot("player=0,npc=1,map=0,mode=VERSUS,difficulty=MEDIUM");
    ASSERT_NO_FATAL_FAILURE(StepToBattle());
    // The driver builds the battle in its first frame; the sequence counts from there.
    int64_t start = run->frame();
    EXPECT_EQ(player()->stateID(), StateID::NullStateID);
    EXPECT_EQ(npc()->stateID(), StateID::NullStateID);
    int64_t ready = StepUntil("hud", "show", "READY");
    int64_t fight = StepUntil("hud", "show", "FIGHT");
    EXPECT_EQ(player()->stateID(), StateID::NullStateID) << "held until the fight announcement is over";
    int64_t released = StepUntil("fightStart");
    // A wait that found nothing gives a negative number, so it is caught here before it enters the
    // frame arithmetic below.
    ASSERT_GE(ready, 0);
    ASSERT_GE(fight, 0);
    ASSERT_GE(released, 0);
    // At 30 frames a second the three moments fall 45, 81 and 105 frames after the start, each
    // with one frame of slack.
    EXPECT_NEAR(ready - start, 1.5 * kFps, 1);
    EXPECT_NEAR(fight - start, 2.7 * kFps, 1);
    EXPECT_NEAR(released - start, 3.5 * kFps, 1);
    EXPECT_EQ(player()->stateID(), StateID::IdleStateID);
    EXPECT_EQ(npc()->stateID(), StateID::IdleStateID);
    EXPECT_TRUE(InGameGUI::I()->menuBtn->activeSelf());
}

TEST_F(BattleTest, EachDifficultyGivesTheExtraFifthOfHealthToTheRightSide) {
    struct Case {
        const char* difficulty;
        bool playerBoosted, npcBoosted;
    };
    // The same fighter on both sides: only the difficulty tells them apart.
    for (Case c : {Case{"EASY", true, false}, Case{"MEDIUM", false, false}, Case{"HARD", false, false},
                   Case{"HELL", false, true}}) {
        SCOPED_TRACE(c.difficulty);
        // One fixture serves all four difficulties, so the events of the previous battle are
        // dropped before the next one boots.
        events.clear();
        Boot(std::string("player=2,npc=2,map=1,mode=VERSUS,difficulty=") + c.difficulty);
        ASSERT_NO_FATAL_FAILURE(StepToBattle());
        // Turns a null table pointer into a failed assertion, before the next statement
        // dereferences it.
        int table = ConfigTables::configFighter ? 0 : -1;
        ASSERT_EQ(table, 0);
        // Index 2 matches the fighter both sides were booted with, and front() is its first level,
        // the one a fresh fighter's maxHP is compared with.
        auto info = LoadCharacterInfo(ConfigTables::configFighter->records[2].GetLevelData().front());
        ASSERT_TRUE(info.ok()) << info.error();
        int base = info.value().maxHP;
        // The expectation repeats the float multiplication and the truncation to int, since a
        // rounded value could be one point too high.
        EXPECT_EQ(player()->maxHP, c.playerBoosted ? int(float(base) * 1.2f) : base);
        EXPECT_EQ(npc()->maxHP, c.npcBoosted ? int(float(base) * 1.2f) : base);
        // Every level of the side's own copy carries the factor; the other side's copy does not.
        for (size_t i = 0; i < player()->levelPowerInfo.size(); ++i)
            EXPECT_EQ(player()->levelPowerInfo[i].maxHP - npc()->levelPowerInfo[i].maxHP != 0,
                      c.playerBoosted || c.npcBoosted);
    }
}

// The factor applies when the two difficulties passed in are equal: EASY with EASY turns 100 into
// 120, while HARD with EASY leaves it at 100.
TEST(LevelStats, TheFactorTruncatesAndLeavesTheTableAlone) {
    std::vector<CharacterInfo> table(2);
    table[0].maxHP = 100;
    table[1].maxHP = 1234;
    auto easy = InGameManager::LevelStatsFor(table, GameDifficulty::EASY, GameDifficulty::EASY);
    EXPECT_EQ(easy[0].maxHP, 120);
    EXPECT_EQ(easy[1].maxHP, 1480); // 1480.8 truncated
    auto other = InGameManager::LevelStatsFor(table, GameDifficulty::HARD, GameDifficulty::EASY);
    EXPECT_EQ(other[0].maxHP, 100);
    // Still 100 after the boosted call, so the factor went into a copy. Boosting the table itself
    // would compound from one battle to the next.
    EXPECT_EQ(table[0].maxHP, 100);
}

TEST_F(BattleTest, ASurvivalRunBringsFiveDifferentOpponentsAndPaysForEachOneBeaten) {
    Boot("player=0,npc=1,map=0,mode=SURVIVAL,difficulty=MEDIUM", 7);
    ASSERT_NO_FATAL_FAILURE(StepToBattle());
    ASSERT_GE(StepUntil("fightStart"), 0);
    MatchSetup* gm = MatchSetup::I();
    int base =
        ConfigTables::configGameMode->GetRecord(ConfigGameModeRecord::KeyOf(gm->gameMode, gm->gameDifficulty))
            ->reward;
    // Indexed by the number of opponents beaten. The half is an integer division: a base of 25
    // would give 0, 12, 50, 100 and 150.
    const int expectedReward[] = {0, base / 2, base * 2, base * 4, base * 6};
    // Starts with the first opponent, so that its return is caught as a repeat too.
    std::set<int> met{gm->npc};
    // Four knock-outs each bring a replacement. The fifth opponent is beaten after the loop,
    // because that knock-out ends the battle instead.
    for (int beaten = 0; beaten < 4; ++beaten) {
        SCOPED_TRACE(beaten);
        EXPECT_EQ(gm->GetVeskeReward(), expectedReward[beaten]);
        // Taken before the knock-out, because npc() refers to the replacement afterwards. The
        // reference reads null once the fallen body is gone, which is how its removal is noticed
        // below.
        sky::Ref<sky::Node> old = npc()->node();
        KnockOut(npc());
        ASSERT_GE(StepUntil("newEnemy", "", {}, 600), 0)
            << "the next opponent comes once the fallen one lands";
        // Read while the body still exists; the replacement must appear straight above this point.
        sky::Vec3 fallen = old->position();
        EXPECT_NE(npc()->node(), old.get());
        EXPECT_FLOAT_EQ(npc()->node()->position().x, fallen.x);
        EXPECT_FLOAT_EQ(npc()->node()->position().y, fallen.y + InGameManager::kNewEnemyRise);
        EXPECT_EQ(player()->opponent, npc());
        EXPECT_EQ(npc()->stateID(), StateID::NullStateID);
        int64_t placed = run->frame();
        // It starts fighting 3 s after it is placed; the fallen body goes 3 s after that.
        ASSERT_GE(StepUntil("state", "fighter", "npc", 200), 0);
        int64_t fights = run->frame();
        EXPECT_NEAR(fights - placed, 3 * kFps, 2);
        EXPECT_EQ(npc()->stateID(), StateID::IdleStateID);
        // The body should go 90 frames after the new opponent starts fighting. The limit of 120
        // frames ends the loop if it never does, and the next check then fails.
        while (old.get() && run->frame() < fights + 4 * kFps)
            run->Step();
        EXPECT_EQ(old.get(), nullptr);
        EXPECT_NEAR(run->frame() - fights, 3 * kFps, 2);
        EXPECT_TRUE(met.insert(gm->npc).second) << "opponent " << gm->npc << " came twice";
        EXPECT_NE(gm->npc, gm->player);
    }
    // Four entries for five opponents: the list has grown by one with each replacement.
    EXPECT_EQ(gm->arcadeLastEnemy.size(), 4u);
    EXPECT_EQ(gm->GetVeskeReward(), expectedReward[4]);
    KnockOut(npc());
    ASSERT_GE(StepUntil("battleEnd"), 0);
    EXPECT_TRUE(battle()->battleWon);
    EXPECT_EQ(met.size(), 5u);
}

TEST_F(BattleTest, APlayerRevivesThreeTimesEachWithTheWholeStartSequenceAndNotAFourthTime) {
    Boot("player=0,npc=1,map=0,mode=ARCADE,difficulty=EASY");
    ASSERT_NO_FATAL_FAILURE(StepToBattle());
    ASSERT_GE(StepUntil("fightStart"), 0);
    for (int i = 1; i <= InGameManager::sMaxReborn; ++i) {
        SCOPED_TRACE(i);
        KnockOut(player());
        ASSERT_GE(StepUntil("battleEnd", "isWin", false), 0);
        ASSERT_GE(StepUntil("hud", "show", "RESULT", 300), 0);
        ASSERT_TRUE(battle()->CanReborn());
        // The start sequence is timed from the revive, not from the knock-out, so the frame is
        // noted right before the call.
        int64_t at = run->frame();
        battle()->Reborn();
        // No frame is stepped in between: the counter, the life and the health must already be
        // right when Reborn returns.
        EXPECT_EQ(battle()->RebornCounter, i);
        EXPECT_FALSE(player()->isDead());
        // Half of the maximum in integer division, so a maximum of 101 would give 50.
        EXPECT_EQ(player()->HP(), player()->maxHP / 2);
        int64_t ready = StepUntil("hud", "show", "READY");
        int64_t fight = StepUntil("hud", "show", "FIGHT");
        int64_t released = StepUntil("fightStart");
        EXPECT_NEAR(ready - at, 1.5 * kFps, 1);
        EXPECT_NEAR(fight - at, 2.7 * kFps, 1);
        EXPECT_NEAR(released - at, 3.5 * kFps, 1);
        EXPECT_EQ(player()->stateID(), StateID::IdleStateID);
    }
    // The revives are used up while the player is still standing, so the refusal comes from the
    // counter and not from the state of the fight.
    EXPECT_FALSE(battle()->CanReborn());
    KnockOut(player());
    ASSERT_GE(StepUntil("hud", "show", "RESULT", 400), 0);
    // Calls it despite the refusal above: the counter must not pass its limit and the fighter must
    // stay down.
    battle()->Reborn();
    EXPECT_EQ(battle()->RebornCounter, InGameManager::sMaxReborn);
    EXPECT_TRUE(player()->isDead());
}

TEST_F(BattleTest, AKnockOutEndsTheFightAndTheResultViewFollowsSixSecondsLater) {
    Boot("player=0,npc=1,map=2,mode=VERSUS,difficulty=HARD");
    ASSERT_NO_FATAL_FAILURE(StepToBattle());
    ASSERT_GE(StepUntil("fightStart"), 0);
    KnockOut(npc());
    int64_t ko = StepUntil("battleEnd", "isWin", true);
    ASSERT_GE(ko, 0);
    StepFrames(1); // the overlay follows the match at the end of the frame
    EXPECT_FALSE(InGameGUI::I()->menuBtn->activeSelf());
    int64_t win = StepUntil("hud", "show", "WIN");
    int64_t result = StepUntil("hud", "show", "RESULT", 300);
    // Both delays count from the knock-out event, 90 and 180 frames, so the result view comes 3 s
    // after the WIN banner.
    EXPECT_NEAR(win - ko, 3 * kFps, 1);
    EXPECT_NEAR(result - ko, 6 * kFps, 1);
    EXPECT_TRUE(MatchSetup::I()->isWin);
    EXPECT_TRUE(InGameGUI::I()->winImg->activeSelf());
    InGameGUI::I()->HideAll();
    EXPECT_FALSE(InGameGUI::I()->winImg->activeSelf());
}

// The perfect-win bonus: a win in which the player's fighter took no damage pays it on the result
// screen, once; a single hit taken before the win takes it away.
TEST_F(BattleTest, AWinWithoutDamageTakenPaysThePerfectWinBonusOnce) {
    for (bool hit : {false, true}) {
        SCOPED_TRACE(hit ? "hit once" : "untouched");
        Boot("player=0,npc=1,map=0,mode=ARCADE,difficulty=EASY");
        // With neither kind of ad available, the amounts counted below are those paid without one.
        AdsScriptControl({{"rewarded", "unavailable"}, {"interstitial", "unavailable"}});
        ASSERT_NO_FATAL_FAILURE(StepToBattle());
        ASSERT_GE(StepUntil("fightStart"), 0);
        // One point of damage is enough to lose the bonus. It has to land before the knock-out
        // decides the win.
        if (hit) static_cast<FighterControl*>(player())->OnGetDamage(1);
        KnockOut(npc());
        ASSERT_GE(StepUntil("battleEnd", "isWin", true), 0);
        EXPECT_EQ(MatchSetup::I()->isPerfectWin, !hit);
        ASSERT_GE(StepUntil("view", "view", "RewardView", 400), 0);
        // The event list is not cleared between the two runs, so counting starts at this index and
        // leaves earlier payments out.
        const size_t shown = events.size();
        StepFrames(30); // the screen comes in
        int vesk = 0, payments = 0;
        // Claims three times in a row; only one of the taps may pay.
        for (int tap = 0; tap < 3; ++tap) {
            auto* result = dynamic_cast<RewardView*>(ViewManager::I()->currentView);
            ASSERT_NE(result, nullptr);
            result->OnClaim();
            StepFrames(1);
        }
        StepFrames(30);
        for (size_t i = shown; i < events.size(); ++i)
            if (const auto& e = events[i];
                e.value("type", "") == "currency" && e.value("currency", "") == "VESKE") {
                ++payments;
                vesk += e.value("amount", 0);
            }
        EXPECT_EQ(payments, 1);
        // Twice the reward, plus 10 when untouched: a reward of 50 would give 110 without a hit
        // and 100 with one.
        EXPECT_EQ(vesk, 2 * MatchSetup::I()->GetVeskeReward() + (hit ? 0 : 10));
    }
}

} // namespace

// The fight's panel shows the form in play: a transformation changes the portrait to the new
// form's, a state restored to the first form changes it back.
TEST_F(BattleTest, TheHudPortraitFollowsTheTransformation) {
    Boot("player=0,npc=1,map=0,mode=VERSUS");
    ASSERT_NO_FATAL_FAILURE(StepToBattle());
    ASSERT_GE(StepUntil("fightStart"), 0);
    auto* p1 = dynamic_cast<FighterControl*>(player());
    ASSERT_NE(p1, nullptr);
    sky::Image* avatar = InGameGUI::I()->p1Hud->IMG_AVATAR;
    // A copy, because the sprite name it is compared with changes during the test.
    const std::string first = avatar->sprite;
    ASSERT_NE(first, "");
    p1->PowerUpLevel();
    EXPECT_EQ(avatar->sprite, first + "_1");
    // The level is written straight into the field, so RefreshDisplays is called to bring the
    // portrait in line with it.
    p1->currentPowerLevel = 0;
    p1->RefreshDisplays();
    EXPECT_EQ(avatar->sprite, first);
}
