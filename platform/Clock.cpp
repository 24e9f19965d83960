// The device clock: the system clock, or a fixed start that advances with the engine's unscaled
// game time (headless runs), so that the same --now gives the same day, the same casino timer and
// the same seasonal-gift countdown on every run.
#include "platform/Clock.h"

#include <ctime>

#include "platform/Engine.h"
#include "platform/IsoDate.h"

namespace sky::Clock {
namespace {

SystemTime g_system;

TimePoint SystemNow() {
    return g_system.now ? g_system.now() : std::chrono::system_clock::now();
}

struct State {
    bool hasStart = false;
    bool followGameTime = false;
    TimePoint start{};
    std::chrono::steady_clock::time_point startSteady{};
};
State& S() {
    static State s;
    return s;
}

constexpr int kFirstYear = 1970, kLastYear = 2261;

// An ISO-8601 time (see IsoDate.h); without a zone the text is local time. The date must lie
// within the clock's range.
bool ParseIso(const std::string& s, TimePoint& out) {
    auto t = ParseIsoDateTime(s);
    if (!t) return false;
    // The clock counts nanoseconds in 64 bits from 1970: it ends in April 2262. Zone offsets on
    // Earth lie within 18 hours.
    if (t->year < kFirstYear || t->year > kLastYear || t->offsetMinutes < -18 * 60 ||
        t->offsetMinutes > 18 * 60)
        return false;
    std::tm tm{};
    tm.tm_year = t->year - 1900;
    tm.tm_mon = t->month - 1;
    tm.tm_mday = t->day;
    tm.tm_hour = t->hour;
    tm.tm_min = t->minute;
    tm.tm_sec = t->second;
    std::time_t secs;
    if (t->zone != IsoDateTime::Zone::None) {
        secs = timegm(&tm) - std::time_t(t->offsetMinutes) * 60;
    } else {
        tm.tm_isdst = -1;
        secs = std::mktime(&tm);
        if (secs == std::time_t(-1)) return false;
    }
    out = std::chrono::system_clock::from_time_t(secs) +
          std::chrono::duration_cast<std::chrono::system_clock::duration>(
              std::chrono::nanoseconds(t->nanoseconds));
    return true;
}

} // namespace

bool Init(const std::string& startIso, bool followGameTime) {
    State& st = S();
    st.followGameTime = followGameTime;
    st.startSteady = std::chrono::steady_clock::now();
    if (startIso.empty()) {
        st.start = SystemNow();
        st.hasStart = followGameTime; // a window run without --now simply reads the system clock
        return true;
    }
    TimePoint t;
    if (!ParseIso(startIso, t)) {
        st.hasStart = false;
        st.followGameTime = false;
        return false;
    }
    st.start = t;
    st.hasStart = true;
    return true;
}

TimePoint NowUtc() {
    const State& st = S();
    if (!st.hasStart) return SystemNow();
    if (st.followGameTime) {
        double elapsed = Engine::Current() ? Time().unscaledTime : 0.0;
        return st.start + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                              std::chrono::duration<double>(elapsed));
    }
    return st.start + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                          std::chrono::steady_clock::now() - st.startSteady);
}

void SetSystemTime(SystemTime source) {
    g_system = source;
}

int LocalOffsetMinutes(TimePoint t) {
    if (g_system.offsetMinutes) return g_system.offsetMinutes(t);
    std::time_t secs = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    if (!localtime_r(&secs, &tm)) return 0;
    return int(tm.tm_gmtoff / 60);
}

} // namespace sky::Clock
