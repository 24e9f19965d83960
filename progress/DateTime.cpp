/*
 * Implements a calendar date and time as a count of 100 ns ticks since 0001-01-01, together with a
 * kind and, for local values, a zone offset in minutes. The ticks hold the clock face as read in
 * that kind, so the parts come from plain division and ToTimePoint takes the offset off to reach
 * the real instant. Clock instants pass through clock_ticks, and calendar dates through a pair of
 * day-count conversions. Code that moves a local clock face has to work out its offset again.
 */
#include "progress/DateTime.h"

#include <fmt/format.h>

#include <cctype>

#include "platform/IsoDate.h"
#include "progress/ClockTicks.h"

namespace {

using sky::Clock::TimePoint;

// Ticks between 0001-01-01 and the Unix epoch.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;
constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999; // 9999-12-31T23:59:59.9999999

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count to the year before, which puts a leap day at the end of the
    // counted year.
    y -= m <= 2;
    // Division truncates, so 399 is taken off first to round negative years down.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The -3 wraps in unsigned arithmetic and the sum comes out right: March gives 0, January 10,
    // February 11.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the era is 4, yoe 369 and doy 306, so doe is 135080 and the result 584388 +
    // 135080 - 719468 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
    int year;
    unsigned month, day;
};
// The inverse of DaysFromCivil, with the same years starting in March. Day 0 gives doe 135080, yoe
// 369, doy 306 and mp 10, which is 1 January, and the year goes from 1969 back up to 1970.
Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), m, d};
}

using sky::DaysInMonth;

// Needs ticks of 0 or more, since truncating division would put earlier instants on the wrong day.
Civil CivilOf(int64_t ticks) {
    return CivilFromDays(ticks / DateTime::TicksPerDay + DaysFromCivil(1, 1, 1));
}

// Through clock_ticks, whatever the clock's tick: it counts nanoseconds on Linux (about 292 years
// either side of 1970) and microseconds in a browser. Instants the other side cannot hold (the
// unset minimum, say) are pinned to its ends instead of overflowing.
int64_t TicksFromTimePoint(TimePoint t) {
    int64_t since = clock_ticks::TicksOf(t.time_since_epoch());
    // The added constant is positive, so the sum can overflow only at the top, and that is tested
    // before adding.
    return since > INT64_MAX - kUnixEpochTicks ? INT64_MAX : since + kUnixEpochTicks;
}

TimePoint TimePointFromTicks(int64_t ticks) {
    return TimePoint(clock_ticks::DurationOf<TimePoint::duration>(ticks - kUnixEpochTicks));
}

int64_t Clamp(int64_t t) {
    return t < 0 ? 0 : (t > kMaxTicks ? kMaxTicks : t);
}

// The zone's offset in force at a local clock-face time. Two passes settle it, except inside a
// gap or overlap of a daylight-saving change, where either neighbouring offset is a fair answer.
int OffsetAtLocalFace(int64_t faceTicks) {
    // The first pass reads the face as if it were UTC to get a rough offset, the second asks at
    // the corrected instant. For 12:00 at +02:00 it asks at 12:00 UTC, then at 10:00 UTC.
    int off = sky::Clock::LocalOffsetMinutes(TimePointFromTicks(faceTicks));
    off = sky::Clock::LocalOffsetMinutes(
        TimePointFromTicks(faceTicks - int64_t(off) * 60 * DateTime::TicksPerSecond));
    return off;
}

} // namespace

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int64_t subTicks, Kind kind) {
    // Year and month are tested before the day, so DaysInMonth is called with valid values only.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || subTicks < 0 ||
        subTicks >= TicksPerSecond)
        return std::nullopt;
    DateTime d;
    // The time 01:02:03 is 3723 seconds, or 37,230,000,000 ticks on top of the whole days.
    d.ticks = (DaysFromCivil(year, unsigned(month), unsigned(day)) - DaysFromCivil(1, 1, 1)) * TicksPerDay +
              (int64_t(hour) * 3600 + minute * 60 + second) * TicksPerSecond + subTicks;
    d.kind = kind;
    if (kind == Kind::Local) d.offsetMinutes = OffsetAtLocalFace(d.ticks);
    return d;
}

DateTime DateTime::FromUtc(TimePoint t) {
    DateTime d;
    d.ticks = Clamp(TicksFromTimePoint(t));
    d.kind = Kind::Utc;
    return d;
}

DateTime DateTime::LocalFromUtc(TimePoint t) {
    DateTime d;
    // The offset is stored with the value, so ToTimePoint finds the same instant even in an hour
    // that occurs twice when clocks go back.
    d.offsetMinutes = sky::Clock::LocalOffsetMinutes(t);
    d.ticks = Clamp(TicksFromTimePoint(t) + int64_t(d.offsetMinutes) * 60 * TicksPerSecond);
    d.kind = Kind::Local;
    return d;
}

TimePoint DateTime::ToTimePoint() const {
    switch (kind) {
    case Kind::Utc:
        return TimePointFromTicks(ticks);
    case Kind::Local:
        return TimePointFromTicks(ticks - int64_t(offsetMinutes) * 60 * TicksPerSecond);
    case Kind::Unspecified:
        break;
    }
    // An unspecified time is read as local time, with its offset looked up on each call.
    return TimePointFromTicks(ticks - int64_t(OffsetAtLocalFace(ticks)) * 60 * TicksPerSecond);
}

DateTime DateTime::ToLocal() const {
    return kind == Kind::Local ? *this : LocalFromUtc(ToTimePoint());
}
DateTime DateTime::ToUtc() const {
    return kind == Kind::Utc ? *this : FromUtc(ToTimePoint());
}

int DateTime::Year() const {
    return CivilOf(ticks).year;
}
int DateTime::Month() const {
    return int(CivilOf(ticks).month);
}
int DateTime::Day() const {
    return int(CivilOf(ticks).day);
}
int DateTime::Hour() const {
    return int((ticks % TicksPerDay) / (3600 * TicksPerSecond));
}
int DateTime::Minute() const {
    return int((ticks % (3600 * TicksPerSecond)) / (60 * TicksPerSecond));
}
int DateTime::Second() const {
    return int((ticks % (60 * TicksPerSecond)) / TicksPerSecond);
}

// Goes through AddTicks so that a local midnight gets its own offset, which may differ from the
// one later that day.
DateTime DateTime::Date() const {
    return AddTicks(-(ticks % TicksPerDay));
}

// Moves the clock face, not the instant: adding a day to a local value keeps the time of day even
// if clocks change in between. The sum is formed before it is clamped, so delta itself must not
// overflow it.
DateTime DateTime::AddTicks(int64_t delta) const {
    DateTime d = *this;
    d.ticks = Clamp(ticks + delta);
    if (kind == Kind::Local) d.offsetMinutes = OffsetAtLocalFace(d.ticks);
    return d;
}

// Parts below one tick are cut toward zero, and the product must fit in 64 bits.
DateTime DateTime::AddSeconds(double seconds) const {
    return AddTicks(static_cast<int64_t>(seconds * double(TicksPerSecond)));
}

DateTime DateTime::AddYears(int years) const {
    Civil c = CivilOf(ticks);
    int y = c.year + years;
    if (y < 1) y = 1;
    if (y > 9999) y = 9999;
    // A day the target month lacks becomes its last one: 29 February 2024 plus one year is 28
    // February 2025.
    int day = std::min<int>(int(c.day), DaysInMonth(y, int(c.month)));
    int64_t timeOfDay = ticks % TicksPerDay;
    DateTime d = *this;
    d.ticks = (DaysFromCivil(y, c.month, unsigned(day)) - DaysFromCivil(1, 1, 1)) * TicksPerDay + timeOfDay;
    if (kind == Kind::Local) d.offsetMinutes = OffsetAtLocalFace(d.ticks);
    return d;
}

std::string DateTime::ToRoundTrip() const {
    Civil c = CivilOf(ticks);
    std::string s = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:07}", c.year, c.month, c.day, Hour(),
                                Minute(), Second(), ticks % TicksPerSecond);
    if (kind == Kind::Utc) {
        s += 'Z';
    } else if (kind == Kind::Local) {
        int off = offsetMinutes;
        char sign = off < 0 ? '-' : '+';
        // The sign is split off first so that both parts print as positive numbers: -210 minutes
        // becomes -03:30.
        if (off < 0) off = -off;
        s += fmt::format("{}{:02}:{:02}", sign, off / 60, off % 60);
    }
    return s;
}

std::optional<DateTime> DateTime::Parse(std::string_view s) {
    auto t = sky::ParseIsoDateTime(s);
    // Round-trip text always has its seconds; zones lie within 14 hours.
    if (!t || !t->hasSeconds || t->offsetMinutes < -14 * 60 || t->offsetMinutes > 14 * 60)
        return std::nullopt;
    // Digits finer than a tick are dropped: 123456789 ns becomes 1234567 ticks.
    auto face = FromParts(t->year, t->month, t->day, t->hour, t->minute, t->second, t->nanoseconds / 100,
                          Kind::Unspecified);
    if (!face || t->zone == sky::IsoDateTime::Zone::None) return face;
    DateTime utc;
    utc.kind = Kind::Utc;
    // A face of 10:00 at +02:00 is 08:00 UTC.
    utc.ticks = face->ticks - int64_t(t->offsetMinutes) * 60 * TicksPerSecond;
    // The offset can push a valid face out of range, as with the first hour of year 1 at +01:00;
    // such text is rejected, not clamped.
    if (utc.ticks < 0 || utc.ticks > kMaxTicks) return std::nullopt;
    // Text with a numeric offset keeps its instant but is shown in this device's zone; the written
    // offset is not kept.
    return t->zone == sky::IsoDateTime::Zone::Utc ? utc : utc.ToLocal();
}
