#pragma once
// A token bucket: up to `burst` events at once, refilled at `perSecond`.
#include <algorithm>
#include <cstdint>

namespace net {

class RateLimiter {
public:
    RateLimiter(double perSecond, double burst) : rate_(perSecond), burst_(burst), tokens_(burst) {}
    bool Allow(uint64_t nowMs) {
        if (last_ != 0 || nowMs != 0)
            tokens_ = std::min(burst_, tokens_ + rate_ * static_cast<double>(nowMs - std::min(last_, nowMs)) /
                                                     1000.0);
        last_ = nowMs;
        if (tokens_ < 1) return false;
        tokens_ -= 1;
        return true;
    }

private:
    double rate_, burst_, tokens_;
    uint64_t last_ = 0;
};

} // namespace net
