// PROVISIONAL: owned by progress; replaced when the owner's version lands.
// A calendar date and time of day with 100 ns resolution, and its ISO 8601 round-trip text
// ("2026-12-22T20:45:30.1234567+01:00"). A value is local time (with the machine's offset at that
// instant), UTC, or unspecified (a wall-clock value of no zone, such as the unset minimum).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Clock.h"

struct DateTime {
    enum class Kind { Unspecified, Utc, Local };
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerDay = TicksPerSecond * 86'400;

    int64_t ticks = 0;     // since 0001-01-01T00:00:00 of its own clock face
    Kind kind = Kind::Unspecified;
    int offsetMinutes = 0; // Local only: the zone's offset from UTC at this instant

    static DateTime MinValue() { return {}; }
    // Clock-face fields; Year 1 to 9999.
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour, int minute, int second,
                                             int64_t subTicks, Kind kind);
    static DateTime FromUtc(sky::Clock::TimePoint t);
    static DateTime LocalFromUtc(sky::Clock::TimePoint t);

    // The instant; an unspecified value is read as local time of this machine.
    sky::Clock::TimePoint ToTimePoint() const;
    DateTime ToLocal() const;
    DateTime ToUtc() const;

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    // Days since 0001-01-01 of the clock face: equal for two values on the same calendar date.
    int64_t DayNumber() const { return ticks / TicksPerDay; }
    // Midnight of the same date, same kind.
    DateTime Date() const;

    // Clock-face arithmetic (what a calendar would show); a local result takes the offset in force
    // at its own instant.
    DateTime AddTicks(int64_t delta) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddDays(int days) const { return AddTicks(int64_t(days) * TicksPerDay); }
    // Same month and day, another year; 29 February becomes the 28th in a common year.
    DateTime AddYears(int years) const;

    // Seconds from `other` to this, on the clock face.
    double SecondsSince(const DateTime& other) const {
        return double(ticks - other.ticks) / double(TicksPerSecond);
    }

    // "yyyy-MM-ddTHH:mm:ss.fffffff" followed by "+hh:mm" (local), "Z" (UTC) or nothing.
    std::string ToRoundTrip() const;
    // Reads round-trip text, also from other writers: 0 to 7 fractional digits (more are cut),
    // "Z", "+hh:mm", "+hhmm", "+hh" or no zone. Text with a zone becomes local time of this
    // machine at the same instant, "Z" stays UTC, text without a zone stays unspecified.
    static std::optional<DateTime> Parse(std::string_view text);

    bool operator==(const DateTime&) const = default;
};
