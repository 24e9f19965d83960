// The one reader of ISO-8601 times: the forms it takes, the fields it gives, what it refuses.
#include <gtest/gtest.h>

#include "platform/IsoDate.h"

namespace {

using Zone = sky::IsoDateTime::Zone;

// Parses one text per accepted form and compares every field of the result; the second test
// expects no result for malformed text and impossible times.
TEST(IsoDateTime, ReadsEveryFormTheGameAndOtherWritersUse) {
    struct Case {
        const char* text;
        int year, month, day, hour, minute, second;
        bool hasSeconds;
        // The fraction is scaled to nine digits: .1234567 gives 123456700, and digits past the
        // ninth are cut, so .123456789123 gives 123456789.
        int64_t nanoseconds;
        Zone zone;
        // Signed minutes: +05:30 is 5 * 60 + 30 = 330, and in -0330 the sign covers the minutes
        // too, giving -210.
        int offset;
    };
    const Case cases[] = {
        {"2026-12-22T20:45:30Z", 2026, 12, 22, 20, 45, 30, true, 0, Zone::Utc, 0},
        {"2026-12-22 20:45", 2026, 12, 22, 20, 45, 0, false, 0, Zone::None, 0},
        {"2026-12-22T20:45:30.1234567+05:30", 2026, 12, 22, 20, 45, 30, true, 123456700, Zone::Offset, 330},
        {"2026-12-22T20:45:30.123456789123z", 2026, 12, 22, 20, 45, 30, true, 123456789, Zone::Utc, 0},
        {"2026-12-22T20:45-0330", 2026, 12, 22, 20, 45, 0, false, 0, Zone::Offset, -210},
        {"2026-12-22T20:45+01", 2026, 12, 22, 20, 45, 0, false, 0, Zone::Offset, 60},
        {"2024-02-29T23:59:59", 2024, 2, 29, 23, 59, 59, true, 0, Zone::None, 0},
    };
    for (const Case& c : cases) {
        auto t = sky::ParseIsoDateTime(c.text);
        // Ends the test on a refusal, since the checks below read through t.
        ASSERT_TRUE(t) << c.text;
        EXPECT_EQ(std::make_tuple(t->year, t->month, t->day, t->hour, t->minute, t->second),
                  std::make_tuple(c.year, c.month, c.day, c.hour, c.minute, c.second))
            << c.text;
        // Omitted seconds read as 0, so only this flag tells 20:45 from 20:45:00.
        EXPECT_EQ(t->hasSeconds, c.hasSeconds) << c.text;
        EXPECT_EQ(t->nanoseconds, c.nanoseconds) << c.text;
        EXPECT_EQ(t->zone, c.zone) << c.text;
        EXPECT_EQ(t->offsetMinutes, c.offset) << c.text;
    }
}

TEST(IsoDateTime, RefusesDatesThatDoNotExistAndBrokenText) {
    // 2100 divides by 100 but not by 400, so it has no 29 February, unlike 2024 above.
    for (const char* text :
         {"2026-02-30T00:00", "2100-02-29T00:00", "2026-13-01T00:00", "2026-00-10T00:00", "2026-01-01T24:00",
          "2026-01-01T00:60", "2026-01-01T00:00:60", "2026-01-01T00:00:00.", "2026-01-01T00:00+5",
          "2026-01-01T00:00+05:99", "2026-01-01", "2026-01-01T00:00Zx", "2026-1-01T00:00", "20260101T0000",
          "", "2026-01-01T00:00:00 Z"})
        EXPECT_FALSE(sky::ParseIsoDateTime(text)) << text;
}

} // namespace
