// A fight followed by ear: each fighter's sounds are heard from its place on screen with its own
// timbre (stereo cues), the distance tone speeds up as the fighters close in and rises with the
// opponent's height, and the fight's moments are said in order.
#include <algorithm>
#include <string>
#include <vector>

#include "audio/AudioHandle.h"
#include "battle/FightCues.h"
#include "fighter/FightHost.h"
#include "fighter/PlayerControl.h"
#include "fighter/states/SpecialMoveStates.h"
#include "opponent/NpcControl.h"
#include "platform/Audio.h"
#include "platform/Input.h"
#include "tests/battle/BattleFixture.h"

namespace {

class FightCuesTest : public BattleTest {
protected:
    void TearDown() override {
        FightCues::SetVoice(nullptr);
        BattleTest::TearDown();
        sky::AudioSource::SetStereo(false); // in-process tests after this one hear one channel
    }
    void Start(const std::string& request = "mode=VERSUS,map=1") {
        Boot(request);
        StepToBattle();
        ASSERT_GE(StepUntil("fightStart"), 0);
    }
    // Keeps the fighters at a and b while the camera settles on them.
    void HoldAt(sky::Vec2 a, sky::Vec2 b, int frames) {
        for (int i = 0; i < frames; ++i) {
            player()->node()->setPosition({a.x, a.y, 0});
            npc()->node()->setPosition({b.x, b.y, 0});
            run->Step();
        }
    }
    // The "sound" event of the last play of `name` by `side`.
    nlohmann::json LastSound(const std::string& name, int side) const {
        for (auto e = events.rbegin(); e != events.rend(); ++e)
            if (e->value("type", "") == "sound" && e->value("name", "") == name &&
                e->value("side", -1) == side)
                return *e;
        return {};
    }
    // How far the side's timbre moved the pitch of its last `index` from the fighter's own.
    float TimbreOf(BaseCharacter* f, SoundIndex index) const {
        for (const Sound& s : f->audioHandle->sounds)
            if (s.soundData.soundIndex == index) return s.source->pitch / s.soundData.pitch;
        return 0;
    }
};

// Both fighters strike from where they stand: the left one is heard on the left and the right one
// on the right; after they swap places, the other way round. Off, every sound is centred and both
// sides sound alike.
TEST_F(FightCuesTest, EachFightersSoundsAreHeardFromItsPlaceWithItsOwnTimbre) {
    for (bool stereo : {true, false}) {
        SCOPED_TRACE(stereo ? "stereo cues" : "no stereo cues");
        prefs = {{"StereoCues", stereo ? 1 : 0}};
        Start();
        for (float leftX : {-200.0f, 200.0f}) {
            HoldAt({leftX, 0}, {-leftX, 0}, 30);
            player()->PlaySound(SoundIndex::ATK_1);
            npc()->PlaySound(SoundIndex::ATK_1);
            const float p1 = LastSound("ATK_1", 0).value("pan", 9.0f);
            const float p2 = LastSound("ATK_1", 1).value("pan", 9.0f);
            if (!stereo) {
                EXPECT_EQ(p1, 0);
                EXPECT_EQ(p2, 0);
                continue;
            }
            const float towardsP1 = leftX < 0 ? -1.0f : 1.0f;
            EXPECT_GT(p1 * towardsP1, 0.15f) << "player 1 at x " << leftX << " heard at " << p1;
            EXPECT_LT(p2 * towardsP1, -0.15f) << "player 2 at x " << -leftX << " heard at " << p2;
        }
        const float up = TimbreOf(player(), SoundIndex::ATK_1), down = TimbreOf(npc(), SoundIndex::ATK_1);
        if (stereo) {
            EXPECT_NEAR(up / down, 1.1225f, 1e-3f) << "two semitones apart";
        } else {
            EXPECT_EQ(up, 1);
            EXPECT_EQ(down, 1);
        }
    }
}

// The tone's beat: close fighters give quick blips, far ones slow blips; it comes from the
// opponent's side and is higher when the opponent is above. Without the setting there is none.
TEST_F(FightCuesTest, TheDistanceToneFollowsHowFarAndHowHighTheOpponentIs) {
    struct Case {
        sky::Vec2 npcAt;
        int minGap, maxGap; // frames between blips
        bool rightSide, higher;
    };
    const Case cases[] = {{{-60, 0}, 4, 12, false, false}, // close, to the left of the player at 0
                          {{400, 0}, 30, 40, true, false}, // far, to the right
                          {{-60, 150}, 4, 12, false, true}};
    prefs = {{"StereoCues", 1}, {"DistanceCue", 1}};
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.npcAt.x);
        HoldAt({0, 0}, c.npcAt, 45);
        const size_t from = events.size();
        HoldAt({0, 0}, c.npcAt, 90);
        std::vector<nlohmann::json> tones;
        for (size_t i = from; i < events.size(); ++i)
            if (events[i].value("type", "") == "sound" && events[i].value("name", "") == "DISTANCE")
                tones.push_back(events[i]);
        ASSERT_GE(tones.size(), 2u);
        const int gap = tones[1].value("frame", 0) - tones[0].value("frame", 0);
        EXPECT_GE(gap, c.minGap);
        EXPECT_LE(gap, c.maxGap);
        EXPECT_EQ(tones[0].value("pan", 0.0f) > 0, c.rightSide) << tones[0].dump();
        EXPECT_EQ(tones[0].value("pitch", 1.0f) > 1.1f, c.higher) << tones[0].dump();
    }

    prefs = {{"StereoCues", 1}};
    Start();
    const size_t from = events.size();
    HoldAt({-200, 0}, {-140, 0}, 60);
    for (size_t i = from; i < events.size(); ++i)
        EXPECT_NE(events[i].value("name", ""), "DISTANCE");
}

// Said in the order it happens: the start, the opponent's health running low, the opponent
// charging its ultimate, the beams locking, the knock-out and the outcome. Each once.
TEST_F(FightCuesTest, TheFightsMomentsAreSaidOnceEachInOrder) {
    std::vector<std::string> said;
    FightCues::SetVoice([&](const std::string& line) { said.push_back(line); });
    Start();
    StepFrames(40); // past the FIGHT banner
    auto* p = static_cast<PlayerControl*>(player());
    auto* n = static_cast<NpcControl*>(npc());
    n->SetHP(n->maxHP / 5);
    StepFrames(2);
    n->SetHP(n->maxHP / 6); // lower still: nothing new to say
    StepFrames(2);
    HoldAt({-260, 0}, {260, 0}, 2);
    p->SetKI(p->maxKI * 0.9f);
    n->SetKI(n->maxKI);
    p->ChangeState(p->states.ultimateMove);
    n->ChangeState(n->states.ultimateMove);
    for (int f = 0; f < 300 && dynamic_cast<UltimateMoveStateBase*>(p->currentState); ++f) {
        if (f % 2 == 0) sky::Input::Tap();
        run->Step();
    }
    KnockOut(npc());
    StepUntil("hud", "show", "WIN", 300);
    const std::vector<std::string> expected = {"Ready",
                                               "Fight!",
                                               "The opponent's health is low",
                                               "The opponent is charging an ultimate",
                                               "Beam struggle! Push!",
                                               "Knock-out!",
                                               "You win"};
    EXPECT_EQ(said, expected);
}

// With narration on the lines reach the player's voice: they are spoken ("speak" events).
TEST_F(FightCuesTest, WithNarrationOnTheMomentsAreSpoken) {
    prefs = {{"Narration", 1}};
    Start();
    StepFrames(40);
    const auto spoken = [&](const std::string& text) {
        return std::any_of(events.begin(), events.end(), [&](const nlohmann::json& e) {
            return e.value("type", "") == "speak" && e.value("text", "") == text;
        });
    };
    EXPECT_TRUE(spoken("Ready"));
    EXPECT_TRUE(spoken("Fight!"));
    KnockOut(npc());
    EXPECT_GE(StepUntil("speak", "text", "Knock-out!", 120), 0);
}

} // namespace
