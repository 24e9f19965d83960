// ISO-8601 dates and times as text writes them, read once for every reader: the device clock's
// --now and the stored dates of the player's record.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace sky {

struct IsoDateTime {
    enum class Zone { None, Utc, Offset };
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    bool hasSeconds = false;
    int64_t nanoseconds = 0; // the fraction of the second; digits past the ninth are cut
    Zone zone = Zone::None;
    int offsetMinutes = 0; // east of UTC, when zone is Offset
};

// Reads "YYYY-MM-DD(T| )HH:MM[:SS[.f...]][Z|(+|-)hh[[:]mm]]". The date must exist (no 30
// February), the time of day must be one (hours to 23, minutes and seconds to 59, zone minutes to
// 59); how far the year and the zone may go is the reader's to decide.
std::optional<IsoDateTime> ParseIsoDateTime(std::string_view text);

// Days of a month of the proleptic Gregorian calendar.
int DaysInMonth(int year, int month);

} // namespace sky
