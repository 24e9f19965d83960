// The browser build's clock: the time and the zone offset from the page's Date, in milliseconds
// held in a double (exact for hundreds of thousands of years). The C library of the browser
// build counts seconds in 32 bits, which run out in January 2038, so it is not asked.
#include <emscripten.h>

#include <chrono>

#include "platform/Clock.h"

namespace {

EM_JS(double, sky_web_time_now_ms, (), { return Date.now(); });
EM_JS(double, sky_web_zone_offset_minutes, (double ms), { return -new Date(ms).getTimezoneOffset(); });

sky::Clock::TimePoint Now() {
    using namespace std::chrono;
    return sky::Clock::TimePoint(
        duration_cast<system_clock::duration>(duration<double, std::milli>(sky_web_time_now_ms())));
}

int Offset(sky::Clock::TimePoint t) {
    using namespace std::chrono;
    double ms = duration<double, std::milli>(t.time_since_epoch()).count();
    return int(sky_web_zone_offset_minutes(ms));
}

// Installed before main: every reading of the clock goes through the page.
[[maybe_unused]] const bool kInstalled = [] {
    sky::Clock::SetSystemTime({Now, Offset});
    return true;
}();

} // namespace
