// The training room in real headless battles: each dummy setting against the same scripted melee
// attack, recording and playing back the dummy, the frame step, and the combo read-out refilling
// health.
#include <cmath>
#include <set>

#include "foundation/EnumName.h"
#include "foundation/HitDataJson.h"
#include "foundation/MapInfo.h"
#include "opponent/NpcControl.h"
#include "platform/Ads.h"
#include "platform/Input.h"
#include "platform/UI.h"
#include "tests/battle/BattleFixture.h"
#include "training/FightReadouts.h"
#include "training/HitboxOverlay.h"
#include "training/PracticeRoom.h"

namespace {

// Runs a real training battle without a screen and checks how the dummy, the recorder, the frame
// step and the options behave in it. A test first calls Start, which boots the battle and fetches
// the current room; until then the room pointer is null. It then sets buttons and axes under the
// input source "test" and advances the battle through the run object. The outcome is read from the
// event list, the two fighters, the room, or a hash of the fight that lets two runs be compared
// step by step. Input is shared state outside the battle, so held controls must be released or
// reset before they reach a later phase.
class PracticeRoomTest : public BattleTest {
protected:
    void TearDown() override {
        // Input is reset through a static call, so a button or axis a test left held would
        // otherwise still be held in the next one.
        sky::Input::Reset();
        BattleTest::TearDown();
    }
    // A training battle with these practice options, stepped until both fighters are released.
    void Start(const std::string& practice) {
        // The comma is added only when there are options, so the request never ends in an empty
        // entry.
        Boot("player=0,npc=1,map=0,mode=TRANING" + (practice.empty() ? "" : "," + practice));
        AdsScriptControl({{"consent", false}}); // the first-run notice is answered, not left over the fight
        StepToBattle();
        ASSERT_GE(StepUntil("fightStart"), 0);
        room = PracticeRoom::Current();
        ASSERT_NE(room, nullptr);
        StepFrames(2);
    }
    // The player stands just left of the dummy, facing it.
    void CloseIn(float gap = 80) {
        sky::Vec3 at = npc()->node()->position();
        // The dummy's height and depth are kept and only x differs: a dummy at x = 100 puts the
        // player at x = 20 with the default gap.
        player()->node()->setPosition(at - sky::Vec3{gap, 0, 0});
        StepFrames(2);
    }
    // The scripted attack: attack pressed every third frame for `frames` frames.
    void Attack(int frames) {
        // Each press lasts one frame and is followed by two released frames, so the next one
        // counts as a new press. 45 frames give 15 presses, at 0, 3, 6 and so on up to 42.
        for (int f = 0; f < frames; ++f) {
            sky::Input::SetButton("test", "ATK", f % 3 == 0);
            run->Step();
        }
        // Needed when the last frame was itself a press, as with 46 frames, where frame 45
        // presses; otherwise the button would stay down.
        sky::Input::SetButton("test", "ATK", false);
    }
    // Returns copies in event order, so the result stays valid while later steps add events.
    // Passing an earlier events.size() as `from` leaves out the hits before that moment.
    std::vector<nlohmann::json> HitsOn(const std::string& victim, size_t from = 0) const {
        std::vector<nlohmann::json> out;
        for (size_t i = from; i < events.size(); ++i)
            if (events[i].value("type", "") == "hit" && events[i].value("victim", "") == victim)
                out.push_back(events[i]);
        return out;
    }
    bool Blockable(const nlohmann::json& hit) {
        // The hit is matched by its index name against the move data the player has now. A hit
        // with no match there counts as blockable, so the block tests still demand a block for it.
        for (const HitData& h : player()->currentPowerData().hitDataList)
            if (EnumName(h.index) == hit.value("index", "")) return !h.canBreakBlock;
        return true;
    }
    // Not owned here. Each Start fetches it again, and after run.reset() it must not be used until
    // the next Start.
    PracticeRoom* room = nullptr;
};

TEST_F(PracticeRoomTest, TheStandingDummyTakesTheWholeComboAndTheReadOutCountsIt) {
    Start("practice=stand,refill=1");
    CloseIn();
    Attack(45);
    auto hits = HitsOn("npc");
    // Several hits are needed for the read-out to have a real combo to add up.
    ASSERT_GE(hits.size(), 3u);
    int total = 0;
    for (const auto& h : hits) {
        EXPECT_EQ(h["result"], "taken");
        total += h.value("damage", 0);
    }
    EXPECT_GT(total, 0) << "the training room lets hits take health";
    // The combo ends once the dummy has recovered, and its health comes back.
    StepFrames(60);
    // Entry 1 is the one compared with the hits the dummy took; count and damage must both equal
    // the sums made from the hit events.
    const ComboRecord& done = room->readouts->combos.lastEnded[1];
    EXPECT_EQ(done.hits, int(hits.size()));
    EXPECT_EQ(done.damage, total);
    EXPECT_EQ(npc()->HP(), npc()->maxHP);
    bool endedEvent = false;
    // Hits and damage must match in the same ended event, so an unrelated combo event cannot
    // satisfy the check.
    for (const auto& e : events)
        endedEvent = endedEvent || (e.value("type", "") == "combo" && e.value("ended", false) &&
                                    e.value("hits", 0) == done.hits && e.value("damage", 0) == total);
    EXPECT_TRUE(endedEvent);
}

TEST_F(PracticeRoomTest, WithoutTheRefillTheDummyKeepsItsLossButIsNeverKnockedOut) {
    Start("practice=stand,refill=0");
    CloseIn();
    // 500 more than the remaining health would knock the dummy out, so this shows that its health
    // stops at 1. The attack below repeats the check with ordinary hits on a dummy already at 1.
    static_cast<FighterControl*>(npc())->OnGetDamage(npc()->HP() + 500);
    EXPECT_EQ(npc()->HP(), 1);
    EXPECT_FALSE(npc()->isDead());
    Attack(30);
    StepFrames(60);
    EXPECT_EQ(npc()->HP(), 1);
    EXPECT_FALSE(npc()->isDead());
}

TEST_F(PracticeRoomTest, BlockEverythingBlocksEveryBlockableHit) {
    Start("practice=block");
    CloseIn();
    Attack(60);
    auto hits = HitsOn("npc");
    // Without a hit the loop below would check nothing and the test would pass.
    ASSERT_FALSE(hits.empty());
    for (const auto& h : hits)
        if (Blockable(h)) {
            EXPECT_EQ(h["result"], "blocked") << h.dump();
        }
}

TEST_F(PracticeRoomTest, BlockAfterTheFirstHitTakesTheOpeningThenBlocksTheNextAttack) {
    Start("practice=blockAfterFirst");
    CloseIn();
    Attack(45);
    auto first = HitsOn("npc");
    ASSERT_FALSE(first.empty());
    // Only the opening hit is certain to be taken; later hits of the same attack are left
    // unchecked.
    EXPECT_EQ(first.front()["result"], "taken");
    // The dummy recovers; the player attacks again before it lowers its guard.
    StepFrames(20);
    // Events up to here belong to the first attack; the mark keeps its taken opening hit out of
    // the second check.
    size_t mark = events.size();
    // Restores the starting gap, wherever the first attack left the two fighters.
    CloseIn();
    Attack(45);
    auto second = HitsOn("npc", mark);
    ASSERT_FALSE(second.empty());
    for (const auto& h : second)
        if (Blockable(h)) {
            EXPECT_EQ(h["result"], "blocked") << h.dump();
        }
    // After a quiet second the guard is down and the dummy stands again.
    StepFrames(DummyDirector::kGuardQuietFrames + 40);
    EXPECT_NE(npc()->stateID(), StateID::BlockStateID);
}

TEST_F(PracticeRoomTest, TheCounterDummyCountersTheFirstCounterableHit) {
    Start("practice=counter,energy=unlimited");
    CloseIn();
    Attack(45);
    // Points into `hits`, so that vector must stay unchanged while this is used. The outer loop
    // breaks at the first match, which makes it the earliest counterable hit.
    const nlohmann::json* firstCounterable = nullptr;
    auto hits = HitsOn("npc");
    for (const auto& h : hits) {
        for (const HitData& d : player()->currentPowerData().hitDataList)
            if (EnumName(d.index) == h.value("index", "") && d.canCounter) firstCounterable = &h;
        if (firstCounterable) break;
    }
    ASSERT_NE(firstCounterable, nullptr) << "the scripted attack reached the dummy with a counterable hit";
    EXPECT_EQ((*firstCounterable)["result"], "countered");
    // The counter strikes back at the player.
    EXPECT_FALSE(HitsOn("player").empty());
}

TEST_F(PracticeRoomTest, TheJumpingDummyGetsAwayFromTheAttack) {
    Start("practice=jump");
    CloseIn();
    // Measured after CloseIn, so the growth in distance comes from the attack phase alone.
    float before = sky::Vec3::Distance(player()->node()->position(), npc()->node()->position());
    Attack(30);
    float after = sky::Vec3::Distance(player()->node()->position(), npc()->node()->position());
    EXPECT_GT(after, before + 50);
    // Up to two hits are allowed, since the attack may connect before the dummy has got away.
    EXPECT_LT(HitsOn("npc").size(), 3u);
}

TEST_F(PracticeRoomTest, TheAIDummyFightsAtTheChosenDifficulty) {
    Start("practice=ai,dummyLevel=HELL");
    auto* npcCtl = static_cast<NpcControl*>(npc());
    EXPECT_EQ(npcCtl->pilot, nullptr);
    EXPECT_FALSE(npcCtl->AITraining());
    // Gives the AI 300 frames to act; a single state event of the dummy other than idle is enough.
    StepFrames(300);
    bool acted = false;
    for (const auto& e : events)
        if (e.value("type", "") == "state" && e.value("fighter", "") == "npc" &&
            e.value("state", "") != "IdleStateID")
            acted = true;
    EXPECT_TRUE(acted) << "the AI moved the dummy";
}

// The dummy's state and movement in each frame.
struct DummyFrame {
    int state;
    // Movement within one step rather than a position, so frames can be compared wherever the
    // dummy stands.
    float dx, dy;
    bool operator==(const DummyFrame&) const = default;
};

TEST_F(PracticeRoomTest, PlaybackRepeatsTheRecordedActionsFrameForFrame) {
    Start("practice=stand");
    // The player's controls move the dummy while recording; the player's own fighter stays put.
    sky::Vec3 playerAt = player()->node()->position();
    // Steps 120 frames and notes the dummy's state and movement in each. With `feed` the script
    // holds left and up for frames 0 to 24, right for 40 to 54, taps attack at 60, 66 and 72, and
    // blocks from 90 to 104. Without it no control is touched, so whatever the dummy does comes
    // from the playback.
    auto sequence = [&](bool feed) {
        std::vector<DummyFrame> out;
        for (int f = 0; f < 120; ++f) {
            if (feed) {
                sky::Input::SetAxis("test", "Horizontal",
                                    f < 25   ? -1.0f
                                    : f < 40 ? 0.0f
                                    : f < 55 ? 1.0f
                                             : 0.0f);
                sky::Input::SetAxis("test", "Vertical", f < 25 ? 0.6f : 0.0f);
                sky::Input::SetButton("test", "ATK", f == 60 || f == 66 || f == 72);
                sky::Input::SetButton("test", "BLOCK", f >= 90 && f < 105);
            }
            sky::Vec3 a = npc()->node()->position();
            run->Step();
            sky::Vec3 b = npc()->node()->position();
            out.push_back({int(npc()->stateID()), b.x - a.x, b.y - a.y});
        }
        // Leaves nothing held that could mix with the playback.
        sky::Input::Reset();
        return out;
    };
    // The recording must begin from the same spawn points as the playback loops, or the frames
    // could not be compared.
    room->ResetPositions();
    StepFrames(2);
    // Recording starts with the next frame; it is stopped after the 120 frames.
    room->ToggleRecording();
    std::vector<DummyFrame> recorded = sequence(true);
    room->ToggleRecording();
    run->Step();
    // The step after the stop must not add a frame, and stopping must have switched the dummy to
    // playback by itself.
    EXPECT_EQ(room->director.recorded().size(), 120u);
    EXPECT_EQ(room->options.dummy, DummyMode::Playback);
    EXPECT_LT(sky::Vec3::Distance(player()->node()->position(), playerAt), 1.0f);
    bool moved = false;
    for (const DummyFrame& f : recorded)
        moved = moved || f.state != int(StateID::IdleStateID);
    // A recording of nothing but idling would match its playback without proving anything.
    ASSERT_TRUE(moved);

    // Two loops of the playback from the spawn points: each the recording again.
    for (int loop = 0; loop < 2; ++loop) {
        room->ResetPositions();
        std::vector<DummyFrame> played = sequence(false);
        ASSERT_EQ(played.size(), recorded.size());
        for (size_t i = 0; i < recorded.size(); ++i) {
            ASSERT_EQ(played[i].state, recorded[i].state) << "loop " << loop << " frame " << i;
            // The movement is a difference of float positions, so a tiny rounding error is
            // allowed; the state must match exactly.
            ASSERT_NEAR(played[i].dx, recorded[i].dx, 1e-3) << "loop " << loop << " frame " << i;
            ASSERT_NEAR(played[i].dy, recorded[i].dy, 1e-3) << "loop " << loop << " frame " << i;
        }
        // The rest of the loop, so the next starts from the recording's first frame.
        StepFrames(int(room->director.recorded().size() - room->director.playbackIndex()));
    }
}

// The recording takes every move the player can make, the two-button ones too, and plays them back.
TEST_F(PracticeRoomTest, TheRecordedDummyMakesTheStrongAttackTheCounterAndTheUltimate) {
    Start("practice=stand,energy=unlimited");
    // Steps 150 frames and collects the states the dummy passes through. The three button pairs
    // are pressed for one frame each, 40 frames apart, so that each move has time to play. A set
    // drops order and timing: only whether a state was reached is compared.
    auto run120 = [&](bool feed) {
        std::set<int> states;
        for (int f = 0; f < 150; ++f) {
            if (feed) {
                sky::Input::SetButton("test", "CHARGE", f == 10 || f == 50 || f == 90);
                sky::Input::SetButton("test", "ATK", f == 10);
                sky::Input::SetButton("test", "BLOCK", f == 50);
                sky::Input::SetButton("test", "KI", f == 90);
            }
            run->Step();
            states.insert(int(npc()->stateID()));
        }
        sky::Input::Reset();
        return states;
    };
    room->ResetPositions();
    StepFrames(2);
    room->ToggleRecording();
    std::set<int> recorded = run120(true);
    room->ToggleRecording();
    room->ResetPositions();
    std::set<int> played = run120(false);
    for (StateID s : {StateID::SuperMoveStateID, StateID::CounterStateID, StateID::UltimateMoveStateID}) {
        EXPECT_TRUE(recorded.count(int(s))) << int(s);
        EXPECT_TRUE(played.count(int(s))) << int(s);
    }
}

TEST_F(PracticeRoomTest, RecordingStopsByItselfAfterTenSeconds) {
    Start("practice=stand");
    room->ToggleRecording();
    // Runs five frames past the limit; the size check below shows that these were not recorded.
    StepFrames(DummyDirector::kMaxRecordFrames + 5);
    EXPECT_FALSE(room->director.recording());
    EXPECT_EQ(room->director.recorded().size(), size_t(DummyDirector::kMaxRecordFrames));
}

TEST_F(PracticeRoomTest, EachFrameStepAdvancesTheFightByExactlyOneStep) {
    // The reference: the fight running freely with the stick held.
    Start("practice=jump");
    // Entry i is the hash after step i + 1, so the tenth step is entry 9.
    auto run1 = [&](int frames) {
        std::vector<uint64_t> h;
        for (int i = 0; i < frames; ++i) {
            run->Step();
            h.push_back(PracticeRoom::FightHash());
        }
        return h;
    };
    // The stick keeps the player moving while the dummy jumps, so neighbouring hashes differ, as
    // the last check of this test requires.
    sky::Input::SetAxis("test", "Horizontal", 1);
    std::vector<uint64_t> reference = run1(40);
    sky::Input::Reset();
    // The first battle is destroyed before the second one starts; the hashes in `reference`
    // outlive it.
    run.reset();

    Start("practice=jump");
    sky::Input::SetAxis("test", "Horizontal", 1);
    std::vector<uint64_t> lead = run1(10);
    // Shows that two battles with the same input run alike; without that the comparisons below
    // would mean nothing.
    ASSERT_EQ(lead, std::vector<uint64_t>(reference.begin(), reference.begin() + 10));
    room->ToggleFreeze();
    for (uint64_t h : run1(15))
        ASSERT_EQ(h, reference[9]) << "a frozen fight does not move";
    for (int step = 0; step < 12; ++step) {
        room->StepFrame();
        std::vector<uint64_t> two = run1(2); // the request is served in the next frame it is seen
        // Step 0 must land on entry 10 and step 11 on entry 21. Had both frames advanced the
        // fight, the hash would be one entry too far.
        ASSERT_EQ(two.back(), reference[size_t(10 + step)]) << "step " << step;
        ASSERT_NE(two.back(), reference[size_t(9 + step)]);
    }
}

TEST_F(PracticeRoomTest, HalfSpeedRunsTheSameStepsOnEveryOtherFrame) {
    Start("practice=stand");
    sky::Input::SetAxis("test", "Horizontal", 1);
    std::vector<uint64_t> full;
    for (int i = 0; i < 10; ++i) {
        run->Step();
        full.push_back(PracticeRoom::FightHash());
    }
    sky::Input::Reset();
    run.reset();

    Start("practice=stand");
    ASSERT_EQ(room->SetOption("speed", "1/2"), "");
    std::vector<uint64_t> half;
    sky::Input::SetAxis("test", "Horizontal", 1);
    // Twenty frames at half speed cover about the ten steps of the full-speed run.
    for (int i = 0; i < 20; ++i) {
        run->Step();
        half.push_back(PracticeRoom::FightHash());
    }
    // Every logic step of the slowed fight is one of the full-speed fight's, in order.
    std::vector<uint64_t> distinct;
    // Folds repeated neighbours into one: hashes A A B B C become A B C.
    for (uint64_t h : half)
        if (distinct.empty() || distinct.back() != h) distinct.push_back(h);
    // Nine rather than ten, because the first slowed step may fall a frame late.
    ASSERT_GE(distinct.size(), 9u);
    // The first value may be the state before the first slowed step.
    size_t offset = distinct.front() == full.front() ? 0 : 1;
    for (size_t i = 0; i + offset < distinct.size() && i < full.size(); ++i)
        EXPECT_EQ(distinct[i + offset], full[i]) << i;
}

TEST_F(PracticeRoomTest, OptionsAreSavedAndABadValueIsRefused) {
    Start("");
    EXPECT_EQ(room->SetOption("practice", "counter"), "");
    EXPECT_EQ(room->SetOption("hitboxes", "1"), "");
    EXPECT_NE(room->SetOption("energy", "lots"), "");
    EXPECT_NE(room->SetOption("practice", "playback"), "") << "nothing recorded yet";
    // Loaded afresh rather than read from the room, so it shows what was stored. The two refused
    // calls must have left the dummy on counter and the energy on normal.
    PracticeOptions saved = PracticeOptions::Load();
    EXPECT_EQ(saved.dummy, DummyMode::Counter);
    EXPECT_TRUE(saved.hitboxes);
    EXPECT_EQ(saved.energy, EnergyMode::Normal);
    // The option must also reach the live overlay, not just the saved settings.
    EXPECT_TRUE(room->hitboxes->shown);
    EXPECT_NE(PracticeRoom::RunScript("dance"), "");
    EXPECT_EQ(PracticeRoom::RunScript({{"dummy", "block"}}), "");
    EXPECT_EQ(room->options.dummy, DummyMode::Block);
}

} // namespace

namespace {

TEST_F(PracticeRoomTest, ThePanelOpensFromThePauseViewHoldsTheFightAndChangesOptions) {
    Start("practice=stand");
    sky::Input::PressBack(); // the pause view
    // Gives the pause view time to open before its button is looked up.
    StepFrames(30);
    sky::Button* practice = sky::UI::FindButton("OnPractice");
    ASSERT_NE(practice, nullptr) << "the pause view offers the panel in training";
    practice->Click();
    StepFrames(3);
    ASSERT_TRUE(room->panelOpen());
    EXPECT_EQ(sky::Time().timeScale, 0) << "the fight is held while the panel is open";
    uint64_t held = PracticeRoom::FightHash();
    sky::Input::SetButton("test", "CHARGE", true); // the panel does not use it; a running fight would charge
    StepFrames(10);
    EXPECT_EQ(PracticeRoom::FightHash(), held);
    // Lets go of CHARGE before the panel's own controls are tried.
    sky::Input::Reset();
    // A row steps its option; the stick and ATK do the same from a pad.
    sky::Button* dummy = sky::UI::FindButton("PracticeDummy");
    ASSERT_NE(dummy, nullptr);
    // One click moves the dummy option on from stand to block; the ATK press below moves it one
    // further.
    dummy->Click();
    EXPECT_EQ(room->options.dummy, DummyMode::Block);
    sky::Input::SetButton("test", "ATK", true); // the highlighted row is the dummy's
    run->Step();
    sky::Input::SetButton("test", "ATK", false);
    EXPECT_EQ(room->options.dummy, DummyMode::BlockAfterFirst);
    // The panel's button closes it and the fight runs again.
    sky::Input::SetButton("test", PracticeRoom::kPanelButton, true);
    run->Step();
    // Pressed for a single frame, so that one press closes the panel and the button is up when the
    // fight resumes.
    sky::Input::SetButton("test", PracticeRoom::kPanelButton, false);
    StepFrames(2);
    EXPECT_FALSE(room->panelOpen());
    EXPECT_EQ(sky::Time().timeScale, 1);
    EXPECT_EQ(PracticeOptions::Load().dummy, DummyMode::BlockAfterFirst) << "saved at once";
}

} // namespace

namespace {

TEST_F(PracticeRoomTest, APressBetweenTwoFrameStepsActsInTheNextStep) {
    Start("practice=stand");
    room->ToggleFreeze();
    StepFrames(3);
    ASSERT_EQ(player()->stateID(), StateID::IdleStateID);
    sky::Input::SetButton("test", "ATK", true); // pressed while held
    run->Step();
    // Press and release both happen while the fight is frozen, so the press has to be remembered
    // until the next frame step.
    sky::Input::SetButton("test", "ATK", false);
    StepFrames(3);
    EXPECT_EQ(player()->stateID(), StateID::IdleStateID) << "the held fight does not move";
    room->StepFrame();
    // Two frames, so that the step request is seen and carried out.
    StepFrames(2);
    EXPECT_EQ(player()->stateID(), StateID::AtkComboStateID);
}

} // namespace

namespace {

TEST_F(PracticeRoomTest, EnergyIsUnlimitedOrRefilledOnceTheMoveIsOver) {
    Start("practice=stand,energy=unlimited");
    // Presses KI for one frame and steps once, so the checks after it see the fighter in the very
    // frame the energy was spent.
    auto fire = [&] {
        sky::Input::SetButton("test", "KI", true);
        run->Step();
        sky::Input::SetButton("test", "KI", false);
    };
    fire();
    EXPECT_EQ(player()->stateID(), StateID::NormalMoveStateID);
    EXPECT_EQ(player()->KI(), player()->maxKI) << "unlimited: full again in the frame it was spent";

    ASSERT_EQ(room->SetOption("energy", "refill"), "");
    // The limit of 120 steps makes a move that never ends fail the test instead of hanging it.
    for (int i = 0; i < 120 && player()->stateID() != StateID::IdleStateID; ++i)
        run->Step();
    // Lets the refill happen before the next shot, which must start from full energy for its loss
    // to show.
    StepFrames(2);
    fire();
    ASSERT_EQ(player()->stateID(), StateID::NormalMoveStateID);
    EXPECT_LT(player()->KI(), player()->maxKI) << "refill: spent while the move lasts";
    for (int i = 0; i < 120 && player()->stateID() != StateID::IdleStateID; ++i)
        run->Step();
    // Tells a loop that ran out of steps apart from a refill that did not come.
    ASSERT_EQ(player()->stateID(), StateID::IdleStateID);
    EXPECT_EQ(player()->KI(), player()->maxKI) << "refill: full once back to idle";
}

TEST_F(PracticeRoomTest, ResetPutsBothFightersBackOnTheirSpawnPoints) {
    Start("practice=stand");
    MapInfo* map = battle()->currentMap;
    ASSERT_NE(map, nullptr);
    // Both fighters are moved to made-up places first, so the reset has something to undo.
    player()->node()->setPosition({40, 50, 0});
    npc()->node()->setPosition({-40, 80, 0});
    room->ResetPositions();
    // Compared exactly and with no step in between, so the reset itself must place the fighters
    // and return the player to idle.
    EXPECT_EQ(player()->node()->position(), map->p1SpawnPoint->position());
    EXPECT_EQ(npc()->node()->position(), map->p2SpawnPoint->position());
    EXPECT_EQ(player()->stateID(), StateID::IdleStateID);
}

} // namespace
