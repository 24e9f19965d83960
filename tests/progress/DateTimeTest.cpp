// Date-time text of the progress record: what we write, and what we accept from other writers.
#include <gtest/gtest.h>

#include <chrono>

#include "progress/DateTime.h"
#include "tests/progress/ProgressEnv.h"
#include "tests/progress/ZoneGuard.h"

TEST(DateTimeText, LocalValuesCarryTheZoneOffsetAndSevenFractionalDigits) {
    ZoneGuard zone(kCentralEurope);
    auto d = DateTime::FromParts(2026, 12, 22, 20, 45, 30, 1234567, DateTime::Kind::Local);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->ToRoundTrip(), "2026-12-22T20:45:30.1234567+01:00");
    auto summer = DateTime::FromParts(2026, 7, 1, 8, 0, 0, 0, DateTime::Kind::Local);
    EXPECT_EQ(summer->ToRoundTrip(), "2026-07-01T08:00:00.0000000+02:00");
    EXPECT_EQ(DateTime::MinValue().ToRoundTrip(), "0001-01-01T00:00:00.0000000");
}

TEST(DateTimeText, ReadsRoundTripTextOfThisAndOtherWriters) {
    ZoneGuard zone(kCentralEurope);
    struct Case {
        const char* text;
        const char* readBack; // how we write the value we read
    };
    const Case cases[] = {
        {"2026-12-22T20:45:30.1234567+01:00", "2026-12-22T20:45:30.1234567+01:00"},
        {"0001-01-01T00:00:00.0000000", "0001-01-01T00:00:00.0000000"},
        {"2026-12-22T20:45:30Z", "2026-12-22T20:45:30.0000000Z"},
        {"2026-12-22T20:45:30.5Z", "2026-12-22T20:45:30.5000000Z"},
        {"2026-12-22T20:45:30.123+01:00", "2026-12-22T20:45:30.1230000+01:00"},
        // another zone: same instant, shown in ours
        {"2026-12-22T20:45:30.0000000-05:00", "2026-12-23T02:45:30.0000000+01:00"},
        {"2026-12-22T20:45:30+0100", "2026-12-22T20:45:30.0000000+01:00"},
        // more than seven digits are cut, not rounded into the next second
        {"2026-12-22T20:45:30.999999999Z", "2026-12-22T20:45:30.9999999Z"},
        {"2026-12-22 20:45:30", "2026-12-22T20:45:30.0000000"},
    };
    for (const auto& c : cases) {
        auto d = DateTime::Parse(c.text);
        ASSERT_TRUE(d) << c.text;
        EXPECT_EQ(d->ToRoundTrip(), c.readBack) << c.text;
        EXPECT_EQ(DateTime::Parse(d->ToRoundTrip()), d) << c.text;
    }
}

TEST(DateTimeText, RefusesTextThatIsNotADateTime) {
    for (const char* bad :
         {"", "yesterday", "2026-13-01T00:00:00", "2026-02-29T00:00:00", "2026-12-22T24:00:00",
          "2026-12-22T20:45", "2026-12-22T20:45:30.", "2026-12-22T20:45:30+25:00", "2026-12-22T20:45:30Zjunk",
          "0000-01-01T00:00:00", "9999-12-31T23:59:59-01:00"})
        EXPECT_FALSE(DateTime::Parse(bad)) << bad;
}

TEST(DateTimeArithmetic, YearsKeepTheCalendarDayAndTheOffsetFollowsTheZone) {
    ZoneGuard zone(kCentralEurope);
    auto leap = DateTime::FromParts(2028, 2, 29, 12, 0, 0, 0, DateTime::Kind::Local);
    EXPECT_EQ(leap->AddYears(-1).ToRoundTrip(), "2027-02-28T12:00:00.0000000+01:00");
    auto summer = DateTime::FromParts(2026, 7, 1, 12, 0, 0, 0, DateTime::Kind::Local);
    EXPECT_EQ(summer->AddDays(180).ToRoundTrip(), "2026-12-28T12:00:00.0000000+01:00");
    // Local and UTC views of one instant are the same instant.
    EXPECT_EQ(summer->ToUtc().ToRoundTrip(), "2026-07-01T10:00:00.0000000Z");
    EXPECT_EQ(summer->ToUtc().ToTimePoint(), summer->ToTimePoint());
}

TEST(DeviceClock, AfterSixteenHoursOfFramesAMinuteOfFramesIsStillAMinute) {
    ProgressEnv env("2026-12-22T20:00:00");
    // As far into a headless run as 1.8 million frames: step sizes must not be rounded away.
    sky::Time().unscaledTime = 60'000;
    sky::Time().time = 60'000;
    auto before = sky::Clock::NowUtc();
    double gameBefore = sky::Time().time;
    env.StepSeconds(60);
    EXPECT_NEAR(std::chrono::duration<double>(sky::Clock::NowUtc() - before).count(), 60.0, 1e-3);
    EXPECT_NEAR(sky::Time().time - gameBefore, 60.0, 1e-3);
}
