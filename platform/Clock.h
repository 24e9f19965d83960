// The device clock. Window runs follow the system clock; headless runs start at --now (or the
// system time) and then advance with unscaled game time, so a run is repeatable. Game code reads
// it only through DateTimeHelper::GetTimeNow().
#pragma once
#include <chrono>
#include <string>

namespace sky::Clock {

using TimePoint = std::chrono::system_clock::time_point;

// startIso: ISO-8601 ("2026-12-22T20:45:30", optional fraction, "Z" or "+01:00"; no offset = local
// time); empty = now. followGameTime: advance with the engine's unscaled time instead of the wall clock.
// Returns false (and keeps the system clock) when startIso does not parse.
bool Init(const std::string& startIso, bool followGameTime);
TimePoint NowUtc();
// Offset of the machine's local time zone from UTC at that instant, in minutes (+60 for UTC+1).
int LocalOffsetMinutes(TimePoint t);

// Where the system's time and zone come from, when not from the C library: a browser's library
// counts seconds in 32 bits (it ends in 2038), so the browser build reads the page's clock.
struct SystemTime {
    TimePoint (*now)() = nullptr;
    int (*offsetMinutes)(TimePoint) = nullptr;
};
void SetSystemTime(SystemTime source);

} // namespace sky::Clock
