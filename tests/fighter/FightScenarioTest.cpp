// The player's fighter in real headless fights against the opponent (its AI off): the combo chain,
// blocks, counters and broken hits, energy and transformation, the teleport, blasts, the beam and
// its struggle, knock-outs and re-armed hit states. Damage is checked against the stat assets.
#include <cmath>
#include <set>

#include "fighter/InputBuffer.h"
#include "fighter/PlayerAtkComboState.h"
#include "fighter/PlayerHitHardState.h"
#include "fighter/states/AttackStates.h"
#include "fighter/states/ReactionStates.h"
#include "fighter/states/SpecialMoveStates.h"
#include "foundation/AccessOptions.h"
#include "opponent/NPCBlockState.h"
#include "platform/ParticleEmitter.h"
#include "platform/Pool.h"
#include "platform/SpriteRenderer.h"
#include "skills/KiBlast.h"
#include "tests/fighter/FightFixture.h"
#include "visuals/FighterEffectSpawner.h"

namespace {

// An event without a victim is skipped for a named victim, and one without damage adds 0.
int DamageTo(const std::vector<nlohmann::json>& hits, const std::string& victim) {
    int sum = 0;
    for (const auto& h : hits)
        if (h.value("victim", "") == victim) sum += h.value("damage", 0);
    return sum;
}

} // namespace

TEST_F(FightTest, TemplatesAndEffectsLoadAndEveryEffectDraws) {
    Build();
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(player->node()->name(), "Player_KAIREN");
    EXPECT_EQ(player->opMask, sky::LayerBit(9));
    EXPECT_EQ(npc->opMask, sky::LayerBit(8));
    for (const char* fx :
         {"BlockSpark", "ChargeAura", "ChargeBall", "CounterKi", "Dust", "Havoran", "HitSpark", "HitSparkBig",
          "KiBlast", "KiMuzzle", "LandingDust", "Smoke", "SuperAura", "TransformAura", "UltimateAura"}) {
        auto made = sky::Assets::Instantiate(std::string("Effects/") + fx);
        ASSERT_TRUE(made.ok()) << fx << ": " << made.error();
        sky::Node* n = made.value();
        // Particles and sprites are added up, so an effect made of just one kind still passes.
        size_t drawn = n->GetComponentsInChildren<sky::ParticleEmitter>(true).size() +
                       n->GetComponentsInChildren<sky::SpriteRenderer>(true).size();
        EXPECT_GT(drawn, 0u) << fx << " draws nothing";
    }
    // Checked a second time because an effect may log an error and still be created.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(FightTest, TintingSetsTheHueAndKeepsTheGlowsOwnAlphaAndWhiteCore) {
    auto made = sky::Assets::Instantiate("Effects/TransformAura");
    ASSERT_TRUE(made.ok());
    sky::Node* n = made.value();
    const sky::Color hue{1, 0.5f, 0, 1};
    FighterEffectSpawner::Tint(n, hue);
    FighterEffectSpawner::Tint(n, hue); // pooled instances are tinted again on every show
    auto* pillar = n->Find("Pillar")->GetComponent<sky::SpriteRenderer>();
    EXPECT_EQ(pillar->color, (sky::Color{1, 0.5f, 0, 0.1f}));
    auto* core = n->Find("Core")->GetComponent<sky::SpriteRenderer>();
    EXPECT_EQ(core->color, (sky::Color{1, 1, 1, 0.14f}));
    auto* storm = n->Find("Storm")->GetComponent<sky::ParticleEmitter>();
    EXPECT_EQ(storm->colorStart, (sky::Color{1, 0.5f, 0, 0.7f}));
    EXPECT_EQ(storm->colorEnd.a, 0);
}

TEST_F(FightTest, TheComboChainsOnlyAfterEachChangeTimeAndEndsAtTheEndTime) {
    Build(600); // far apart: nothing lands
    const auto& atk = player->currentPowerData().atkData;
    Press("ATK");
    ASSERT_EQ(player->stateID(), StateID::AtkComboStateID);
    // Too early: the press is not remembered.
    Press("ATK");
    EXPECT_EQ(player->currentState, player->states.atkCombo[0]);
    for (int n = 1; n < 4; ++n) {
        // Frames until the step's run time passes its change time.
        int frames = int(std::ceil(atk[size_t(n - 1)].changeTime / kDt)) + 1;
        // This stops just short of the change. With a change time of 0.25 s, 7.5 frames round up
        // to 8 and frames is 9: seven run here, the fighter must still be in the old step, and
        // Press then runs one more frame with the button down.
        Step(frames - 2);
        EXPECT_EQ(player->currentState, player->states.atkCombo[size_t(n - 1)]);
        Press("ATK");
        EXPECT_EQ(player->currentState, player->states.atkCombo[size_t(n)]) << "step " << n;
    }
    // The last step ends into idle with the stick centred.
    ASSERT_TRUE(StepUntil([&] { return player->stateID() != StateID::AtkComboStateID; }, 60));
    EXPECT_EQ(player->stateID(), StateID::IdleStateID);
    auto classes = StateClasses("player");
    // Four state events mean one entry for each step, so the early press neither advanced the
    // combo nor entered its first step again.
    EXPECT_EQ(std::count(classes.begin(), classes.end(), "PlayerAtkComboState"), 4);
    EXPECT_TRUE(Events("hit").empty());
}

TEST_F(FightTest, ALandedComboStepDealsItsRecordAndGainsFiveEnergy) {
    Build(60);
    const int hp = npc->HP();
    const float ki = player->KI();
    Press("ATK");
    ASSERT_TRUE(StepUntil([&] { return !Events("hit", "npc").empty(); }, 20)) << "the first blow lands";
    auto hits = Events("hit", "npc");
    EXPECT_EQ(hits[0]["index"], "ATK_COMBO_1");
    EXPECT_EQ(hits[0]["damage"], Hit(player, HitDataIndexName::ATK_COMBO_1).damage);
    EXPECT_EQ(npc->HP(), hp - Hit(player, HitDataIndexName::ATK_COMBO_1).damage);
    EXPECT_EQ(npc->stateID(), StateID::HitNormalStateID);
    ASSERT_TRUE(StepUntil([&] { return player->stateID() != StateID::AtkComboStateID; }, 60));
    EXPECT_FLOAT_EQ(player->KI(), ki + 5);
}

TEST_F(FightTest, BlockCounterAndBrokenHitsFollowTheDamageRules) {
    Build(200);
    struct Case {
        const char* what;
        const char* hold;
        HitType type;
        bool canCounter;
        bool damaged;
        StateID after;
    };
    const Case cases[] = {
        {"normal on a block", "BLOCK", HitType::Normal, false, false, StateID::BlockStateID},
        {"hard on a block", "BLOCK", HitType::Hard, false, false, StateID::BlockStateID},
        {"broken through a block", "BLOCK", HitType::Broken, false, true, StateID::HitNormalStateID},
        {"hard unguarded", nullptr, HitType::Hard, false, true, StateID::HitHardStateID},
    };
    for (const Case& c : cases) {
        player->SetHP(player->maxHP);
        player->ChangeState(player->states.idle);
        if (c.hold) Hold(c.hold);
        Step(2);
        HitData h = Hit(npc, HitDataIndexName::ATK_COMBO_1);
        h.hitType = c.type;
        h.canCounter = c.canCounter;
        const int before = player->HP();
        player->OnGetHit(h, player->node()->position());
        EXPECT_EQ(player->HP(), c.damaged ? before - h.damage : before) << c.what;
        EXPECT_EQ(player->stateID(), c.after) << c.what;
        if (c.hold) Hold(c.hold, false);
        Step(30);
    }

    // A counter: charge, then BLOCK goes down; a counterable hit costs nothing and strikes back.
    player->SetHP(player->maxHP);
    player->ChangeState(player->states.idle);
    Step();
    Hold("CHARGE");
    Step();
    Press("BLOCK");
    Hold("CHARGE", false);
    ASSERT_EQ(player->stateID(), StateID::CounterStateID);
    const int npcHp = npc->HP(), hp = player->HP();
    HitData h = Hit(npc, HitDataIndexName::ATK_COMBO_1);
    h.canCounter = true;
    player->OnGetHit(h, player->node()->position());
    EXPECT_EQ(player->HP(), hp);
    EXPECT_EQ(npc->HP(), npcHp - Hit(player, HitDataIndexName::COUNTER).damage);
    EXPECT_EQ(npc->stateID(), StateID::HitHardStateID); // the counter blow is a hard hit in the data
    EXPECT_EQ(player->stateID(), StateID::CounterStateID);
}

TEST_F(FightTest, AComboOnABlockingOpponentShowsTheBlockSparkAndDealsNothing) {
    Build(60);
    npc->ChangeState(npc->states.block);
    // The block time is far beyond the 13 frames this test runs, so the guard cannot run out
    // before the blow arrives.
    static_cast<NPCBlockState*>(npc->states.block)->SetBlockTime(100);
    const int hp = npc->HP();
    Press("ATK");
    Step(12);
    EXPECT_EQ(npc->HP(), hp);
    EXPECT_EQ(npc->stateID(), StateID::BlockStateID);
    auto sounds = Events("sound");
    EXPECT_TRUE(
        std::any_of(sounds.begin(), sounds.end(), [](const auto& s) { return s["name"] == "HIT_3"; }));
    auto* pool = sky::SpawnPool::Get("InGameEffect");
    ASSERT_NE(pool, nullptr);
    // This tells that some effect of the pool is out, not which one.
    EXPECT_GE(pool->SpawnedCount(), 1);
}

TEST_F(FightTest, EnergyChargesAfterTheWindUpAndAFullBarTransforms) {
    Build(400);
    const CharacterInfo lv0 = player->currentPowerData();
    EXPECT_FLOAT_EQ(player->KI(), lv0.maxKI * 0.5f);
    // Charging begins once the second button of a chord could no longer come.
    Hold("CHARGE");
    Step(InputBuffer::kChordFrames);
    EXPECT_EQ(player->stateID(), StateID::IdleStateID);
    Step();
    ASSERT_EQ(player->stateID(), StateID::ChargeEnergyStateID);
    const float start = player->KI();
    Step(int(lv0.chargeEnergyData.waitTime / kDt) + 1);
    EXPECT_FLOAT_EQ(player->KI(), start) << "nothing during the wind-up";
    Step(30);
    EXPECT_NEAR(player->KI(), start + lv0.chargeEnergyData.recoverySpd * 28 * kDt,
                lv0.chargeEnergyData.recoverySpd * 3 * kDt);
    ASSERT_TRUE(StepUntil([&] { return player->KI() >= lv0.maxKI; }, 300));
    Hold("CHARGE", false);
    Step(3);
    EXPECT_EQ(player->stateID(), StateID::IdleStateID);

    // Full energy below the top level: a tap of CHARGE transforms as soon as no chord can follow
    // (charging may overshoot the maximum by a frame's gain, and the transformation takes 50 of
    // what there is).
    player->SetHP(700);
    const float full = player->KI();
    Press("CHARGE");
    Step(InputBuffer::kChordFrames);
    EXPECT_EQ(player->currentPowerLevel, 1);
    const CharacterInfo& lv1 = player->currentPowerData();
    EXPECT_FLOAT_EQ(player->KI(), full - 50);
    EXPECT_EQ(player->maxHP, lv1.maxHP);
    EXPECT_EQ(player->HP(), lv1.maxHP + 700 - lv0.maxHP);
    EXPECT_EQ(player->effectSpawner->superAuraCount(), 1);
    // It lasts the transformation time though CHARGE is released.
    Step(int(lv1.chargeEnergyData.transformTime / kDt) - 3);
    EXPECT_EQ(player->stateID(), StateID::ChargeEnergyStateID);
    Step(6);
    EXPECT_EQ(player->stateID(), StateID::IdleStateID);
    EXPECT_TRUE(player->effectSpawner->objectSpawn.empty()) << "the auras were returned";
    auto sounds = Events("sound");
    EXPECT_TRUE(
        std::any_of(sounds.begin(), sounds.end(), [](const auto& s) { return s["name"] == "TRANSFORM"; }));
}

TEST_F(FightTest, TheTeleportLandsTwentyFromTheOpponentAndCostsEnergyEachChain) {
    Build(400);
    const DashStateData& d = player->currentPowerData().dashStateData;
    Press("TELEPORT");
    EXPECT_EQ(player->stateID(), StateID::IdleStateID) << "the opponent cannot be dash-attacked";
    Step();
    npc->canBeDashAtk = true;
    const float ki = player->KI();
    Press("TELEPORT");
    ASSERT_EQ(player->stateID(), StateID::DashStateID);
    EXPECT_FLOAT_EQ(player->KI(), ki - d.kiCost);
    Step(int(d.waitTime / kDt) + 2); // the first frame after the wait has passed
    sky::Vec3 off = player->node()->position() - npc->node()->position();
    EXPECT_NEAR(std::hypot(off.x, off.y), 20, 0.01f);
    // A chain after the change time costs again and is reported as a re-arm. A press a frame
    // before the change time waits for it (the strike's hit-stop holds the dash's clock meanwhile).
    auto* dash = static_cast<DashStateBase*>(player->states.dash);
    while (dash->stateTime + 2 * kDt <= d.changeTime)
        Step();
    Press("TELEPORT");
    EXPECT_FLOAT_EQ(player->KI(), ki - d.kiCost) << "not before the change time";
    Step();
    EXPECT_FLOAT_EQ(player->KI(), ki - 2 * d.kiCost);
    auto st = Events("state", "player");
    EXPECT_TRUE(st.back()["reload"].get<bool>());
    EXPECT_EQ(st.back()["class"], "PlayerDashState");
}

TEST_F(FightTest, TwoBlastsMeetAndVanishWithoutDamage) {
    Build(400);
    const int php = player->HP(), nhp = npc->HP();
    Press("KI");
    ASSERT_EQ(player->stateID(), StateID::NormalMoveStateID);
    // The opponent has no buttons to press and its AI is off, so it is put into the state by hand.
    // Its blast starts right after the player's, and the two fly towards each other.
    npc->ChangeState(npc->states.normalMove);
    Step(60);
    EXPECT_EQ(player->HP(), php);
    EXPECT_EQ(npc->HP(), nhp);
    EXPECT_TRUE(Events("hit").empty());
    // Both blasts were returned to the pool.
    EXPECT_EQ(sky::FindObjectOfType<KiBlast>(), nullptr);
}

TEST_F(FightTest, ABlastHitDealsTheNormalMoveRecord) {
    Build(300);
    Press("KI");
    ASSERT_TRUE(StepUntil([&] { return !Events("hit", "npc").empty(); }, 60));
    auto hit = Events("hit", "npc").front();
    EXPECT_EQ(hit["index"], "NORMAL_MOVE");
    EXPECT_EQ(hit["damage"], Hit(player, HitDataIndexName::NORMAL_MOVE).damage);
}

// From close by to the fight's start distance and out to the width of the whole stage, the beam
// reaches and lands all its hits before the move runs out.
class BeamReach : public FightTest, public ::testing::WithParamInterface<float> {};

TEST_P(BeamReach, TheBeamHitsFiveTimesThenItsFinalHitAndEnds) {
    Build(GetParam());
    Hold("CHARGE");
    Step();
    player->SetKI(player->maxKI); // raised once charging: full energy on entry would transform
    Press("KI");
    Hold("CHARGE", false);
    ASSERT_EQ(player->stateID(), StateID::UltimateMoveStateID);
    // The move rumbles faintly, not at full strength.
    if (PlayerControl::VibrateOn()) {
        const auto& calls = sky::Engine::Current()->backend()->haptics().history();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back().kind, "vibrate");
        EXPECT_EQ(calls.back().amplitude, 20);
    }
    ASSERT_TRUE(StepUntil([&] { return player->stateID() != StateID::UltimateMoveStateID; }, 200));
    EXPECT_EQ(player->stateID(), StateID::IdleStateID);
    std::vector<std::string> idx;
    for (const auto& h : Events("hit", "npc"))
        idx.push_back(h["index"]);
    std::vector<std::string> want(5, "ULTIMATE_MOVE_1");
    want.push_back("ULTIMATE_MOVE_0");
    EXPECT_EQ(idx, want);
    EXPECT_EQ(DamageTo(Events("hit"), "npc"), 5 * Hit(player, HitDataIndexName::ULTIMATE_MOVE_1).damage +
                                                  Hit(player, HitDataIndexName::ULTIMATE_MOVE_0).damage);
}

// Test names may hold only letters, digits and underscores, so the gap is cut to a whole number:
// 120.0f becomes Gap120.
INSTANTIATE_TEST_SUITE_P(Fight, BeamReach, ::testing::Values(120.0f, 300.0f, 520.0f, 1200.0f, 2250.0f),
                         [](const auto& i) { return "Gap" + std::to_string(static_cast<int>(i.param)); });

// An ultimate answered with the other's up to a second later still ends in a struggle: the beam
// that reaches a fighter charging its own waits there for the answer, and the two lock.
class LateAnswer : public FightTest, public ::testing::WithParamInterface<int> {};

TEST_P(LateAnswer, TheBeamsLock) {
    Build(300);
    npc->SetKI(npc->maxKI);
    player->SetKI(player->maxKI * 0.9f);
    player->ChangeState(player->states.ultimateMove);
    Step(GetParam());
    npc->ChangeState(npc->states.ultimateMove);
    bool locked = false;
    for (int f = 0; f < 300 && !locked; ++f) {
        Step();
        auto* u = dynamic_cast<UltimateMoveStateBase*>(player->currentState);
        auto* v = dynamic_cast<UltimateMoveStateBase*>(npc->currentState);
        locked = u && v && u->hitUltimateMove && v->hitUltimateMove;
    }
    EXPECT_TRUE(locked);
    EXPECT_EQ(DamageTo(Events("hit"), "npc"), 0) << "no beam hit before the lock";
}

INSTANTIATE_TEST_SUITE_P(Fight, LateAnswer, ::testing::Values(0, 10, 20, 30),
                         [](const auto& i) { return "After" + std::to_string(i.param) + "Frames"; });

// How the player pushes in the struggle: not at all, the PUSH! button, or taps on the screen.
enum class Push { None, Button, ScreenTap };

class BeamStruggle : public FightTest, public ::testing::WithParamInterface<Push> {};

TEST_P(BeamStruggle, TheFasterBeamWinsAndTheLoserTakesItsOwnLoseRecord) {
    const Push push = GetParam();
    const bool playerPushes = push != Push::None;
    ASSERT_NO_FATAL_FAILURE(BothFireUltimates());
    bool struggled = false;
    for (int f = 0; f < 600 && Events("hit").empty(); ++f) {
        if (push == Push::Button) Hold("SCREEN_TAP", f % 2 == 0);
        if (push == Push::ScreenTap && f % 2 == 0) sky::Input::Tap();
        Step();
        struggled = struggled || player->stateID() == StateID::UltimateMoveStateID;
    }
    Hold("SCREEN_TAP", false);
    ASSERT_FALSE(Events("hit").empty()) << "the struggle ended";
    auto first = Events("hit").front();
    EXPECT_EQ(first["index"], "ULTIMATE_MOVE_LOSE");
    EXPECT_EQ(first["victim"], playerPushes ? "npc" : "player");
    BaseCharacter* loser = playerPushes ? static_cast<BaseCharacter*>(npc) : player;
    EXPECT_EQ(first["damage"], Hit(loser, HitDataIndexName::ULTIMATE_MOVE_LOSE).damage);
    EXPECT_TRUE(struggled);
}

INSTANTIATE_TEST_SUITE_P(Fight, BeamStruggle, ::testing::Values(Push::Button, Push::ScreenTap, Push::None),
                         [](const auto& i) {
                             return i.param == Push::Button      ? "WonByButton"
                                    : i.param == Push::ScreenTap ? "WonByScreenTaps"
                                                                 : "Lost";
                         });

TEST_F(FightTest, KnockedOutInTheAirTheFighterFallsBackAndLands) {
    Build(200, 200);
    // Facing right makes falling back a move towards smaller x, which the distance check below
    // relies on.
    ASSERT_TRUE(player->isFacingRight);
    // With one point left, a single ordinary blow is enough to knock the fighter out.
    player->SetHP(1);
    const float x0 = player->node()->position().x;
    player->OnGetHit(Hit(npc, HitDataIndexName::ATK_COMBO_1), player->node()->position());
    // Death and its event must follow from the hit itself, as no frame has run yet.
    EXPECT_TRUE(player->isDead());
    EXPECT_EQ(Events("ko").size(), 1u);
    ASSERT_TRUE(StepUntil([&] { return player->isGrounded(); }, 200));
    EXPECT_LT(player->node()->position().x, x0 - 50);
    EXPECT_EQ(npc->currentState, npc->states.win);
    // Later hits on the fallen fighter neither re-arm it nor end the battle again.
    player->OnGetHit(Hit(npc, HitDataIndexName::ATK_COMBO_4), player->node()->position());
    Step(5);
    EXPECT_EQ(player->currentState, player->states.dead);
    EXPECT_EQ(Events("ko").size(), 1u);
}

TEST_F(FightTest, KnockedOutOnTheGroundTheFighterStaysPut) {
    // The start height is taken from the stage's ground line, so the test still holds if the
    // fixture moves the ground.
    Build(200, mapInfo->ground + 25);
    Step(2);
    ASSERT_TRUE(player->isGrounded());
    player->SetHP(1);
    const sky::Vec3 at = player->node()->position();
    player->OnGetHit(Hit(npc, HitDataIndexName::ATK_COMBO_1), at);
    Step(20);
    EXPECT_EQ(player->currentState, player->states.dead);
    // In the air the same blow throws the fighter back by more than 50; on the ground x must not
    // change.
    EXPECT_NEAR(player->node()->position().x, at.x, 0.01f);
}

TEST_F(FightTest, ASecondHitReArmsTheHitStateInPlace) {
    Build(200);
    struct Case {
        HitDataIndexName index;
        StateID state;
    };
    for (Case c : {Case{HitDataIndexName::ATK_COMBO_1, StateID::HitNormalStateID},
                   Case{HitDataIndexName::ATK_COMBO_4, StateID::HitHardStateID}}) {
        player->SetHP(player->maxHP);
        player->ChangeState(player->states.idle);
        Step();
        events.clear();
        const HitData& h = Hit(npc, c.index);
        player->OnGetHit(h, player->node()->position());
        ASSERT_EQ(player->stateID(), c.state);
        Step(3);
        player->OnGetHit(h, player->node()->position());
        EXPECT_EQ(player->stateID(), c.state);
        auto st = Events("state", "player");
        ASSERT_EQ(st.size(), 2u);
        EXPECT_FALSE(st[0]["reload"].get<bool>());
        EXPECT_TRUE(st[1]["reload"].get<bool>());
        // The reel's timer restarted: it lasts a full stun time from the second hit.
        Step(int(h.stunTime / kDt) - 1);
        EXPECT_EQ(player->stateID(), c.state);
        EXPECT_EQ(player->HP(), player->maxHP - 2 * h.damage);
    }
}

// Holding the push button (with the setting on) pushes at a quick tapper's pace, so a held button
// outpushes the opponent's usual rate; without the setting a held button is one push only.
class HoldToPush : public FightTest, public ::testing::WithParamInterface<bool> {
protected:
    // The setting lives outside the fixture and outlasts the engine, so it has to be turned off
    // again, or later tests in the same process would start with it on.
    void TearDown() override {
        AccessOptions::Current().holdToPush = false;
        FightTest::TearDown();
    }
};

TEST_P(HoldToPush, AHeldButtonWinsTheStruggleOnlyWithTheSetting) {
    const bool setting = GetParam();
    AccessOptions::Current().holdToPush = setting;
    ASSERT_NO_FATAL_FAILURE(BothFireUltimates());
    Hold("SCREEN_TAP"); // held down for the whole struggle, never released
    for (int f = 0; f < 600 && Events("hit").empty(); ++f)
        Step();
    Hold("SCREEN_TAP", false);
    ASSERT_FALSE(Events("hit").empty()) << "the struggle ended";
    auto first = Events("hit").front();
    EXPECT_EQ(first["index"], "ULTIMATE_MOVE_LOSE");
    EXPECT_EQ(first["victim"], setting ? "npc" : "player");
}

INSTANTIATE_TEST_SUITE_P(Fight, HoldToPush, ::testing::Values(true, false),
                         [](const auto& i) { return i.param ? "SettingOn" : "SettingOff"; });

// A press made while the fighter cannot act yet waits up to InputBuffer::kFrames frames and acts on
// the first frame it can; an earlier one is gone. Two buttons together make the move needing both.
TEST_F(FightTest, EarlyPressesWaitForTheFighterAndChordsMakeTheirMove) {
    Build(400);
    auto* step = static_cast<AtkComboStateBase*>(player->states.atkCombo[0]);
    const int open = int(step->stateData.changeTime / kDt) + 1; // frames until the step takes a press
    struct Case {
        int pressAt; // frames into the first combo step
        bool chains; // the second step follows
    };
    for (Case c : {Case{open - 5, true}, Case{open - 3, true}, Case{open - 1, true}, Case{open, true}}) {
        SCOPED_TRACE(c.pressAt);
        while (player->stateID() != StateID::IdleStateID)
            Step();
        Step(5);
        Press("ATK");
        Step(c.pressAt - 1);
        Press("ATK");
        bool second = false;
        for (int i = 0; i < 20 && !second; ++i, Step())
            second = player->currentState == player->states.atkCombo[1];
        EXPECT_EQ(second, c.chains);
    }
    // In a blast's recovery: a press in its last frames starts the combo as it ends; one made
    // longer before than the buffer keeps is gone.
    auto* blast = static_cast<NormalMoveStateBase*>(player->states.normalMove);
    const int recovery = int(blast->stateData.endTime / kDt);
    for (auto [at, combo] : {std::pair{recovery - 3, true}, std::pair{2, false}}) {
        SCOPED_TRACE(at);
        while (player->stateID() != StateID::IdleStateID)
            Step();
        Step(5);
        player->SetKI(player->maxKI);
        Press("KI");
        ASSERT_EQ(player->stateID(), StateID::NormalMoveStateID);
        Step(at - 1);
        Press("ATK");
        bool attacked = false;
        for (int i = 0; i < recovery + 4 && !attacked; ++i, Step())
            attacked = player->stateID() == StateID::AtkComboStateID;
        EXPECT_EQ(attacked, combo);
    }
    // A press on the frame the guard is let go starts the combo on the next frame.
    while (player->stateID() != StateID::IdleStateID)
        Step();
    Hold("BLOCK");
    Step(5);
    Hold("BLOCK", false);
    Press("ATK");
    Step();
    EXPECT_EQ(player->stateID(), StateID::AtkComboStateID);
    // CHARGE with ATK, BLOCK or KI on the same frame: the strong attack, the counter, the ultimate.
    player->SetKI(player->maxKI * 0.9f);
    for (auto [second, state] :
         {std::pair{"ATK", StateID::SuperMoveStateID}, std::pair{"BLOCK", StateID::CounterStateID},
          std::pair{"KI", StateID::UltimateMoveStateID}}) {
        SCOPED_TRACE(second);
        for (int i = 0; i < 200 && player->stateID() != StateID::IdleStateID; ++i)
            Step();
        Hold("CHARGE");
        Press(second);
        Hold("CHARGE", false);
        EXPECT_EQ(player->stateID(), state);
        Step(150);
    }
}

// The two buttons of a chord may come up to InputBuffer::kChordFrames frames apart, in either
// order, on a full bar: a plain move pressed just before CHARGE turns into the chord's move (the
// blast's energy comes back), and CHARGE just before the second button does not transform first.
// One frame more apart, the first press acts alone.
TEST_F(FightTest, AChordsButtonsMayComeAFrameOrTwoApartInEitherOrder) {
    Build(400, 0, {"kairen_0", "kairen_1", "kairen_2", "kairen_2"}); // a level to gain in each row
    const int lenience = InputBuffer::kChordFrames;
    struct Row {
        const char* second;
        StateID chord, plain;
    };
    const Row rows[] = {{"ATK", StateID::SuperMoveStateID, StateID::AtkComboStateID},
                        {"KI", StateID::UltimateMoveStateID, StateID::NormalMoveStateID},
                        {"BLOCK", StateID::CounterStateID, StateID::BlockStateID}};
    for (const Row& row : rows)
        for (int late = -lenience - 1; late <= lenience + 1; ++late) { // CHARGE's frame - the other's
            SCOPED_TRACE(std::string(row.second) + ", CHARGE " + std::to_string(late) + " frames after it");
            for (int i = 0; i < 300 && player->stateID() != StateID::IdleStateID; ++i)
                Step();
            ASSERT_EQ(player->stateID(), StateID::IdleStateID);
            Step(InputBuffer::kFrames + 1); // no press of the last case left waiting
            player->SetKI(player->maxKI);
            npc->SetHP(npc->maxHP); // the ultimates of the cases before knock out no one
            const int level = player->currentPowerLevel;
            const float ultimateCost =
                static_cast<UltimateMoveStateBase*>(player->states.ultimateMove)->stateData.kiCost;
            const int first = std::min(0, late), last = std::max(0, late);
            std::set<StateID> seen;
            float kiAtChord = -1;
            for (int t = first; t <= last + 3; ++t) {
                if (t == 0) Hold(row.second);
                if (t == late) Hold("CHARGE");
                Step();
                seen.insert(player->stateID());
                if (player->stateID() == row.chord && kiAtChord < 0) kiAtChord = player->KI();
            }
            Hold(row.second, false);
            Hold("CHARGE", false);
            if (std::abs(late) <= lenience) {
                EXPECT_TRUE(seen.count(row.chord));
                EXPECT_EQ(player->currentPowerLevel, level) << "transformed instead";
                if (row.chord == StateID::UltimateMoveStateID)
                    EXPECT_FLOAT_EQ(kiAtChord, player->maxKI - ultimateCost);
            } else if (late > 0) {
                EXPECT_TRUE(seen.count(row.plain));
                EXPECT_FALSE(seen.count(row.chord));
            } else {
                EXPECT_EQ(player->currentPowerLevel, level + 1)
                    << "a CHARGE pressed alone transforms a full bar";
            }
        }
}

// A landed hit holds both fighters still for the same frames, more for a stronger blow, less for
// a blocked one; the clocks of their states stand still meanwhile.
TEST_F(FightTest, AHitHoldsBothFightersForAMoment) {
    HitData h;
    h.hitType = HitType::Normal;
    const int normal = FighterControl::HitStopFrames(h, "taken");
    const int blocked = FighterControl::HitStopFrames(h, "blocked");
    h.hitType = HitType::Hard;
    const int hard = FighterControl::HitStopFrames(h, "taken");
    EXPECT_LT(blocked, normal);
    EXPECT_LT(normal, hard);

    Build(60);
    Press("ATK");
    ASSERT_TRUE(StepUntil([&] { return !Events("hit", "npc").empty(); }, 30));
    ASSERT_EQ(Events("hit", "npc").front()["result"], "taken");
    const int64_t hitFrame = sky::Time().frameCount;
    EXPECT_EQ(player->hitStopTo, npc->hitStopTo);
    EXPECT_EQ(player->hitStopTo - hitFrame, normal);
    auto* reel = static_cast<HitStateBase*>(npc->states.hitNormal);
    const float clock = reel->stateTime;
    const sky::Vec3 at = npc->node()->position();
    for (int i = 0; i < normal; ++i) {
        // A press made while held is kept for when the hold ends: the combo goes on with it.
        if (i == 0)
            Press("ATK");
        else
            Step();
        EXPECT_TRUE(player->HeldByHit() && npc->HeldByHit());
    }
    EXPECT_EQ(reel->stateTime, clock);
    EXPECT_EQ(npc->node()->position(), at);
    Step();
    EXPECT_FALSE(player->HeldByHit() || npc->HeldByHit());
    EXPECT_GT(reel->stateTime, clock);
    EXPECT_TRUE(StepUntil([&] { return player->currentState == player->states.atkCombo[1]; }, 30));
}
