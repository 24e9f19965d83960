// The device clock: the system clock, or a fixed start that advances with the engine's unscaled
// game time (headless runs), so that the same --now gives the same day, the same casino timer and
// the same seasonal-gift countdown on every run.
#include "platform/Clock.h"

#include <cstdio>
#include <ctime>

#include "platform/Engine.h"

namespace sky::Clock {
namespace {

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

bool TwoDigits(const std::string& s, size_t pos, int& out) {
    if (pos + 2 > s.size() || s[pos] < '0' || s[pos] > '9' || s[pos + 1] < '0' || s[pos + 1] > '9')
        return false;
    out = (s[pos] - '0') * 10 + (s[pos + 1] - '0');
    return true;
}

constexpr int kFirstYear = 1970, kLastYear = 2261;

int DaysIn(int y, int mo) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return mo == 2 && leap ? 29 : days[mo - 1];
}

// "YYYY-MM-DDTHH:MM[:SS[.fff]][Z|+hh:mm|-hh:mm]"; without a zone the text is local time. The date
// must exist (no 30 February) and lie within the clock's range.
bool ParseIso(const std::string& s, TimePoint& out) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    if (s.size() < 16 || std::sscanf(s.c_str(), "%4d-%2d-%2d", &y, &mo, &d) != 3 || s[4] != '-' ||
        s[7] != '-' || (s[10] != 'T' && s[10] != ' ') || !TwoDigits(s, 11, h) || s[13] != ':' ||
        !TwoDigits(s, 14, mi))
        return false;
    size_t p = 16;
    if (p < s.size() && s[p] == ':') {
        if (!TwoDigits(s, p + 1, sec)) return false;
        p += 3;
    }
    double frac = 0;
    if (p < s.size() && s[p] == '.') {
        double scale = 0.1;
        ++p;
        size_t digits = 0;
        while (p < s.size() && s[p] >= '0' && s[p] <= '9') {
            frac += (s[p] - '0') * scale;
            scale /= 10;
            ++p;
            ++digits;
        }
        if (digits == 0) return false;
    }
    bool hasZone = false;
    int offsetMin = 0;
    if (p < s.size() && (s[p] == 'Z' || s[p] == 'z')) {
        hasZone = true;
        ++p;
    } else if (p < s.size() && (s[p] == '+' || s[p] == '-')) {
        int sign = s[p] == '-' ? -1 : 1;
        int oh = 0, om = 0;
        if (!TwoDigits(s, p + 1, oh)) return false;
        p += 3;
        if (p < s.size() && s[p] == ':') ++p;
        if (p < s.size()) {
            if (!TwoDigits(s, p, om) || om > 59) return false;
            p += 2;
        }
        hasZone = true;
        offsetMin = sign * (oh * 60 + om);
    }
    if (p != s.size() || mo < 1 || mo > 12 || d < 1 || d > DaysIn(y, mo) || h > 23 || mi > 59 || sec > 59)
        return false;
    // The clock counts nanoseconds in 64 bits from 1970: it ends in April 2262. Zone offsets on
    // Earth lie within 18 hours.
    if (y < kFirstYear || y > kLastYear || offsetMin < -18 * 60 || offsetMin > 18 * 60) return false;

    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = sec;
    std::time_t secs;
    if (hasZone) {
        secs = timegm(&tm) - std::time_t(offsetMin) * 60;
    } else {
        tm.tm_isdst = -1;
        secs = std::mktime(&tm);
        if (secs == std::time_t(-1)) return false;
    }
    out =
        std::chrono::system_clock::from_time_t(secs) +
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(frac));
    return true;
}

} // namespace

bool Init(const std::string& startIso, bool followGameTime) {
    State& st = S();
    st.followGameTime = followGameTime;
    st.startSteady = std::chrono::steady_clock::now();
    if (startIso.empty()) {
        st.start = std::chrono::system_clock::now();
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
    if (!st.hasStart) return std::chrono::system_clock::now();
    if (st.followGameTime) {
        double elapsed = Engine::Current() ? Time().unscaledTime : 0.0;
        return st.start + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                              std::chrono::duration<double>(elapsed));
    }
    return st.start + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                          std::chrono::steady_clock::now() - st.startSteady);
}

int LocalOffsetMinutes(TimePoint t) {
    std::time_t secs = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    if (!localtime_r(&secs, &tm)) return 0;
    return int(tm.tm_gmtoff / 60);
}

} // namespace sky::Clock
