// The guided fight's lessons move on only when the move was really done, one lesson at a time.
#include <gtest/gtest.h>

#include "training/GuidedLessons.h"

namespace {

struct Step {
    std::string lesson;
    // What does not count yet, then what completes it: a state held for some frames, or a hit.
    StateID notYet;
    StateID state;
    int frames;
    const char* victim = nullptr;
    const char* result = nullptr;
    const char* index = nullptr;
};

void Hold(GuidedLessons& g, StateID s, int frames, int level = 0, bool struggling = false) {
    for (int i = 0; i < frames; ++i)
        g.Observe({s, level, struggling});
}

} // namespace

TEST(GuidedLessons, EachLessonEndsOnlyWhenItsMoveIsDoneAndInOrder) {
    using S = StateID;
    const std::vector<Step> steps = {
        {"move", S::IdleStateID, S::MoveStateID, GuidedLessons::kMoveFrames},
        {"combo", S::MoveStateID, S::NullStateID, 0, "npc", "taken", "ATK_COMBO_3"},
        {"block", S::BlockStateID, S::NullStateID, 0, "player", "blocked", "ATK_COMBO_1"},
        {"charge", S::MoveStateID, S::ChargeEnergyStateID, GuidedLessons::kChargeFrames},
        {"blast", S::ChargeEnergyStateID, S::NormalMoveStateID, 1},
        {"strong", S::AtkComboStateID, S::SuperMoveStateID, 1},
        {"teleport", S::MoveStateID, S::DashStateID, 1},
        {"counter", S::BlockStateID, S::CounterStateID, 1},
    };
    GuidedLessons g;
    ASSERT_EQ(g.count(), MoveGuide::Moves().size());
    for (const Step& s : steps) {
        SCOPED_TRACE(s.lesson);
        ASSERT_EQ(g.Current().id, s.lesson);
        Hold(g, s.notYet, 60);
        g.OnHit("npc", "taken", "ATK_COMBO_1"); // a first combo hit is not yet a combo
        g.OnHit("player", "taken", "ATK_COMBO_1");
        EXPECT_EQ(g.Current().id, s.lesson) << "moved on before the move was done";
        EXPECT_FALSE(g.TakeAdvanced());
        if (s.victim)
            g.OnHit(s.victim, s.result, s.index);
        else
            Hold(g, s.state, s.frames);
        EXPECT_TRUE(g.TakeAdvanced());
    }

    // Flying a little and stopping, over and over, is not flying for the whole lesson's time.
    GuidedLessons flicker;
    for (int i = 0; i < 40; ++i) {
        Hold(flicker, S::MoveStateID, GuidedLessons::kMoveFrames - 1);
        Hold(flicker, S::IdleStateID, 1);
    }
    EXPECT_EQ(flicker.Current().id, "move");
}

TEST(GuidedLessons, TransformUltimateAndStruggleNeedTheRealThing) {
    // Walk to the transform lesson through the earlier ones.
    GuidedLessons g;
    Hold(g, StateID::MoveStateID, GuidedLessons::kMoveFrames);
    g.OnHit("npc", "taken", "ATK_COMBO_4");
    g.OnHit("player", "blocked", "NORMAL_MOVE");
    Hold(g, StateID::ChargeEnergyStateID, GuidedLessons::kChargeFrames);
    for (StateID s : {StateID::NormalMoveStateID, StateID::SuperMoveStateID, StateID::DashStateID,
                      StateID::CounterStateID})
        Hold(g, s, 1);
    ASSERT_EQ(g.Current().id, "transform");
    // Already in the second form when the lesson starts: only a further form counts.
    Hold(g, StateID::ChargeEnergyStateID, 90, 1);
    EXPECT_EQ(g.Current().id, "transform");
    Hold(g, StateID::ChargeEnergyStateID, 1, 2);
    ASSERT_EQ(g.Current().id, "ultimate");
    Hold(g, StateID::UltimateMoveStateID, 1, 2);
    ASSERT_EQ(g.Current().id, "struggle");
    // A beam that meets nothing ends without a struggle: the lesson stays.
    Hold(g, StateID::UltimateMoveStateID, 60, 2, false);
    Hold(g, StateID::IdleStateID, 5, 2);
    EXPECT_EQ(g.Current().id, "struggle");
    Hold(g, StateID::UltimateMoveStateID, 30, 2, true);
    EXPECT_EQ(g.Current().id, "struggle") << "still pushing";
    Hold(g, StateID::IdleStateID, 1, 2, false);
    EXPECT_TRUE(g.Finished());
}
