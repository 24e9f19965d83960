// The conversion between the system clock and DateTime ticks, for the clock ticks the game meets:
// nanoseconds (Linux) and microseconds (browsers).
#include <gtest/gtest.h>

#include <chrono>

#include "progress/ClockTicks.h"

namespace {

using std::chrono::microseconds;
using std::chrono::nanoseconds;

// Ticks since 1970 of 0001-01-01T00:00:00 (the unset date) and of 9999-12-31T23:59:59.9999999.
constexpr int64_t kYearOne = -621'355'968'000'000'000;
constexpr int64_t kYear9999 = 3'155'378'975'999'999'999 - 621'355'968'000'000'000;
// 2026-12-22T20:45:30.1234567Z.
constexpr int64_t kSample = 17'824'395'301'234'567;

TEST(ClockTicks, EveryDateOfTheRecordRoundTripsThroughAMicrosecondClock) {
    // A microsecond clock holds every date a record can carry: each comes back to the microsecond.
    for (int64_t ticks : {kYearOne, int64_t(0), kSample, kYear9999}) {
        microseconds us = clock_ticks::DurationOf<microseconds>(ticks);
        EXPECT_EQ(us.count(), ticks / 10) << ticks;
        EXPECT_EQ(clock_ticks::TicksOf(us), ticks / 10 * 10) << ticks;
    }
}

TEST(ClockTicks, ANanosecondClockPinsWhatItCannotHoldAndKeepsTheRest) {
    nanoseconds ns = clock_ticks::DurationOf<nanoseconds>(kSample);
    EXPECT_EQ(ns.count(), kSample * 100);
    EXPECT_EQ(clock_ticks::TicksOf(ns), kSample);
    // Before 1678 and after 2262 the clock ends: the far ends come back pinned just inside it,
    // on the side they were on, never wrapped to the other.
    EXPECT_EQ(clock_ticks::DurationOf<nanoseconds>(kYearOne).count(), nanoseconds::min().count() + 1);
    EXPECT_EQ(clock_ticks::DurationOf<nanoseconds>(kYear9999).count(), nanoseconds::max().count() - 1);
}

TEST(ClockTicks, CountsBeyondTheTicksRangeArePinnedNotWrapped) {
    EXPECT_EQ(clock_ticks::TicksOf(microseconds::max()), INT64_MAX);
    EXPECT_EQ(clock_ticks::TicksOf(microseconds::min()), INT64_MIN);
    EXPECT_EQ(clock_ticks::TicksOf(std::chrono::seconds(-1)), -10'000'000);
    EXPECT_EQ(clock_ticks::TicksOf(nanoseconds(-150)), -1); // cut toward zero, as a cast does
}

} // namespace
