/*
 * Parses a date and time in one pass from left to right. Small readers share a cursor, each moving
 * it past the text it accepts, and the public parser chains date, time and zone in that order,
 * stopping at the first failure. The readers check shape only, apart from the zone's minutes; the
 * ranges of date and time are judged once the whole text has been read.
 */
#include "platform/IsoDate.h"

namespace sky {
namespace {

// Needs exactly `n` digits; `pos` moves only on success, though `out` may then hold a partial
// number.
bool Digits(std::string_view s, size_t& pos, int n, int& out) {
    if (pos + size_t(n) > s.size()) return false;
    out = 0;
    for (int i = 0; i < n; ++i) {
        char ch = s[pos + size_t(i)];
        if (ch < '0' || ch > '9') return false;
        out = out * 10 + (ch - '0');
    }
    pos += size_t(n);
    return true;
}

bool Expect(std::string_view s, size_t& pos, char ch) {
    if (pos >= s.size() || s[pos] != ch) return false;
    ++pos;
    return true;
}

bool ReadDate(std::string_view s, size_t& p, IsoDateTime& t) {
    return Digits(s, p, 4, t.year) && Expect(s, p, '-') && Digits(s, p, 2, t.month) && Expect(s, p, '-') &&
           Digits(s, p, 2, t.day);
}

bool ReadTime(std::string_view s, size_t& p, IsoDateTime& t) {
    if (p >= s.size() || (s[p] != 'T' && s[p] != ' ')) return false;
    ++p;
    if (!Digits(s, p, 2, t.hour) || !Expect(s, p, ':') || !Digits(s, p, 2, t.minute)) return false;
    if (p < s.size() && s[p] == ':') {
        ++p;
        if (!Digits(s, p, 2, t.second)) return false;
        t.hasSeconds = true;
    }
    if (p < s.size() && s[p] == '.') {
        ++p;
        int digits = 0;
        int64_t scale = 1'000'000'000;
        // Each digit is worth a tenth of the one before: ".25" adds 2 * 100'000'000 and 5 *
        // 10'000'000, giving 250'000'000. Digits past the ninth are passed over but still moved
        // across.
        for (; p < s.size() && s[p] >= '0' && s[p] <= '9'; ++p, ++digits)
            if (digits < 9) {
                scale /= 10;
                t.nanoseconds += int64_t(s[p] - '0') * scale;
            }
        if (digits == 0) return false;
    }
    return true;
}

bool ReadZone(std::string_view s, size_t& p, IsoDateTime& t) {
    if (p >= s.size()) return true;
    if (s[p] == 'Z' || s[p] == 'z') {
        t.zone = IsoDateTime::Zone::Utc;
        ++p;
        return true;
    }
    // Any other character is left unread, and the caller's end-of-text test then refuses it.
    if (s[p] != '+' && s[p] != '-') return true;
    int sign = s[p] == '-' ? -1 : 1;
    ++p;
    int hours = 0, minutes = 0;
    if (!Digits(s, p, 2, hours)) return false;
    if (p < s.size() && s[p] == ':') ++p;
    if (p < s.size() && !Digits(s, p, 2, minutes)) return false;
    if (minutes > 59) return false;
    t.zone = IsoDateTime::Zone::Offset;
    // The sign covers hours and minutes together: "-03:30" gives -(3 * 60 + 30) = -210.
    t.offsetMinutes = sign * (hours * 60 + minutes);
    return true;
}

} // namespace

// `month` must be 1 to 12, as it indexes the table directly. 1900 is no leap year, 2000 is.
int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

std::optional<IsoDateTime> ParseIsoDateTime(std::string_view s) {
    IsoDateTime t;
    size_t p = 0;
    if (!ReadDate(s, p, t) || !ReadTime(s, p, t) || !ReadZone(s, p, t) || p != s.size()) return std::nullopt;
    // The month is tested before DaysInMonth runs, which keeps its table index in range.
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month) || t.hour > 23 ||
        t.minute > 59 || t.second > 59)
        return std::nullopt;
    return t;
}

} // namespace sky
