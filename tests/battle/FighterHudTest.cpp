// The fighter panel's health bar: the damage bar holds through a run of hits, then drains; the
// energy figure drops the fraction.
#include <gtest/gtest.h>

#include "battle/FighterHud.h"
#include "platform/Engine.h"

namespace {

// Advances the panel by whole frames of 1/30 s.
void Frames(FighterHud& h, int n) {
    sky::Time().deltaTime = 1.0f / 30.0f;
    for (int i = 0; i < n; ++i)
        h.Update();
}

TEST(FighterHud, TheDamageBarHoldsUntilEightTenthsOfASecondAfterTheLastHitThenDrainsToTheHealth) {
    FighterHud h;
    h.SetHp(1.0f);
    Frames(h, 30);
    h.SetHp(0.8f);
    Frames(h, 15); // 0.5 s later
    h.SetHp(0.6f);
    Frames(h, 23); // just under 0.8 s after the second hit
    EXPECT_FLOAT_EQ(h.delayRatio, 1.0f);
    Frames(h, 3);
    EXPECT_LT(h.delayRatio, 1.0f);
    EXPECT_GT(h.delayRatio, 0.99f); // a thousandth of the bar per frame
    Frames(h, 500);
    EXPECT_FLOAT_EQ(h.delayRatio, 0.6f);
    EXPECT_FLOAT_EQ(h.hpRatio, 0.6f);
}

TEST(FighterHud, AHealLeavesTheTrailBehindAndTheNextHitShowsOnlyItsOwnLoss) {
    FighterHud h;
    h.SetHp(0.5f);
    Frames(h, 600); // trail caught up at 0.5
    h.SetHp(0.7f);  // heal: the trail stays below, hidden behind the health bar
    EXPECT_FLOAT_EQ(h.delayRatio, 0.5f);
    h.SetHp(0.65f);
    EXPECT_FLOAT_EQ(h.delayRatio, 0.7f);
    EXPECT_FLOAT_EQ(h.hpRatio, 0.65f);
}

TEST(FighterHud, FillsStayWithinTheBar) {
    FighterHud h;
    h.SetHp(1.7f);
    EXPECT_FLOAT_EQ(h.hpRatio, 1.0f);
    h.SetHp(-0.2f);
    EXPECT_FLOAT_EQ(h.hpRatio, 0.0f);
}

TEST(FighterHud, EnergyShowsAWholePercentOfTheMaximumClampedToTheBar) {
    struct Case {
        float ki, maxKi;
        const char* shown;
    } cases[] = {
        {0, 100, "0%"},   {50, 100, "50%"},   {100, 100, "100%"}, {140, 100, "100%"}, {99.9f, 100, "99%"},
        {29, 100, "29%"}, {0, 130, "0%"},     {65, 130, "50%"},   {130, 130, "100%"}, {200, 130, "100%"},
        {-5, 130, "0%"},  {120, 120, "100%"}, {50, 0, "0%"},
    };
    for (const Case& c : cases) {
        FighterHud h;
        h.SetKi(c.ki, c.maxKi);
        EXPECT_EQ(h.kiText, c.shown) << c.ki << " of " << c.maxKi;
    }
}

} // namespace
