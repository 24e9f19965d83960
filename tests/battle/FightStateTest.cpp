/*
 * Checks that state written to bytes reads back unchanged, and that two fight snapshots can be
 * compared part by part. The sample struct uses one Persist method for both directions, so the way
 * the archive is constructed decides whether fields are written or read. Damaged input must set
 * the failed flag and leave the target value alone. The snapshot cases use small states whose
 * named parts are ranges over one byte vector.
 */
#include <gtest/gtest.h>

#include "battle/FightState.h"
#include "platform/StateArchive.h"

namespace {

struct Sample {
    int hp = 0;
    float ki = 0;
    std::string anim;
    std::vector<int> queue;
    void Persist(sky::StateArchive& ar) { ar(hp, ki, anim, queue); }
};

// Each part is a half-open range into bytes: TwoParts(1, 2) holds {1, 1, 2}, with p1 over bytes 0
// and 1 and p2.ai over byte 2.
FightState TwoParts(uint8_t first, uint8_t second) {
    FightState s;
    s.bytes = {first, first, second};
    s.parts = {{"p1", 0, 2}, {"p2.ai", 2, 3}};
    return s;
}

} // namespace

TEST(StateArchive, WhatIsSavedComesBackAndAShortImageFailsWithoutTouchingMore) {
    Sample a{120, 37.5f, "Atk_Combo_2", {3, 1, 4}};
    std::vector<uint8_t> image;
    sky::StateArchive save(image);
    a.Persist(save);

    Sample b;
    sky::StateArchive load(image.data(), image.size());
    b.Persist(load);
    EXPECT_FALSE(load.failed());
    EXPECT_EQ(load.offset(), image.size());
    EXPECT_EQ(b.hp, 120);
    EXPECT_EQ(b.ki, 37.5f);
    EXPECT_EQ(b.anim, "Atk_Combo_2");
    EXPECT_EQ(b.queue, (std::vector<int>{3, 1, 4}));

    // Cut inside the string: the read fails and the string is left as it was.
    Sample c{1, 2, "Idle", {}};
    sky::StateArchive cut(image.data(), sizeof(int) + sizeof(float) + 6);
    c.Persist(cut);
    EXPECT_TRUE(cut.failed());
    EXPECT_EQ(c.anim, "Idle");

    // A length that claims more elements than bytes left is refused, not allocated.
    std::vector<uint8_t> lie = {0xff, 0xff, 0xff, 0x7f};
    std::vector<int> v;
    sky::StateArchive bad(lie.data(), lie.size());
    bad(v);
    EXPECT_TRUE(bad.failed());
    EXPECT_TRUE(v.empty());
}

TEST(FightState, FirstDifferenceNamesThePartThatDiffers) {
    struct Case {
        FightState a, b;
        const char* expect;
    };
    FightState otherLayout = TwoParts(1, 2);
    otherLayout.parts[1].name = "p2";
    const Case cases[] = {
        {TwoParts(1, 2), TwoParts(1, 2), ""},      {TwoParts(1, 2), TwoParts(9, 2), "p1"},
        {TwoParts(1, 2), TwoParts(1, 9), "p2.ai"}, {TwoParts(1, 2), TwoParts(9, 9), "p1"},
        {TwoParts(1, 2), otherLayout, "layout"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FightState::FirstDifference(c.a, c.b), c.expect);
        // The layout case changes a part's name but no byte, so nothing is claimed about its
        // hashes.
        if (std::string(c.expect) != "layout")
            EXPECT_EQ(c.a.Hash() == c.b.Hash(), std::string(c.expect).empty()) << c.expect;
    }
    EXPECT_NE(TwoParts(1, 2).PartHash(0), TwoParts(1, 2).PartHash(1));
}
