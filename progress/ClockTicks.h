// The system clock's count and the 100 ns ticks of DateTime, either way, for a clock of any tick:
// nanoseconds on Linux, microseconds in browsers. Neither side holds every instant of the other
// (nanoseconds in 64 bits end in 2262; microseconds reach far past year 9999, which ticks do
// not), so a count the other side cannot hold is pinned to the end it passed instead of
// overflowing. Sub-tick parts are cut toward zero, as a duration cast does.
#pragma once
#include <chrono>
#include <cstdint>
#include <limits>
#include <ratio>

namespace clock_ticks {

using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

namespace detail {
inline int64_t Pin(__int128 v, int64_t lo, int64_t hi) {
    return v < lo ? lo : (v > hi ? hi : int64_t(v));
}
// v × Num / Den, cut toward zero, pinned into [lo, hi].
template <class Ratio> int64_t Scale(int64_t v, int64_t lo, int64_t hi) {
    return Pin(__int128(v) * Ratio::num / Ratio::den, lo, hi);
}
} // namespace detail

// Ticks since 1970-01-01T00:00:00Z of a clock duration since the same epoch.
template <class Duration> int64_t TicksOf(Duration sinceEpoch) {
    using R = std::ratio_divide<typename Duration::period, Ticks::period>;
    return detail::Scale<R>(int64_t(sinceEpoch.count()), std::numeric_limits<int64_t>::min(),
                            std::numeric_limits<int64_t>::max());
}

// The clock duration since 1970 of a tick count since 1970, pinned one step inside the clock's
// range (so that adding an offset to the result cannot overflow either).
template <class Duration> Duration DurationOf(int64_t ticksSinceEpoch) {
    using R = std::ratio_divide<Ticks::period, typename Duration::period>;
    const int64_t lo = int64_t(Duration::min().count()) + 1;
    const int64_t hi = int64_t(Duration::max().count()) - 1;
    return Duration(typename Duration::rep(detail::Scale<R>(ticksSinceEpoch, lo, hi)));
}

} // namespace clock_ticks
