#include "backends/render/PixelSpans.h"

#include <algorithm>

namespace sky {

namespace {

// SDL's rounding of a product of two bytes: floor(a * b / 255).
uint32_t MulDiv255(uint32_t a, uint32_t b) {
    return a * b / 255;
}

// The four bytes of a pixel spread into the four 16-bit lanes of a 64-bit value and back, so one
// multiply blends all four channels.
constexpr uint64_t kLanes = 0x00FF00FF00FF00FFull;
inline uint64_t Spread(uint32_t p) {
    uint64_t x = p;
    x = (x | (x << 16)) & 0x0000FFFF0000FFFFull;
    return (x | (x << 8)) & kLanes;
}
inline uint32_t Pack(uint64_t x) {
    x &= kLanes;
    x = (x | (x >> 8)) & 0x0000FFFF0000FFFFull;
    return static_cast<uint32_t>(x | (x >> 16));
}

} // namespace

SpanFill::SpanFill(const PixelTarget& t, SpanBlend mode, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
    : t_(t), mode_(mode) {
    auto at = [&](int channel, uint32_t v) { return v << t.shift[channel]; };
    if (!t.hasAlpha) keep_ = at(0, 0xFF) | at(1, 0xFF) | at(2, 0xFF);
    if (mode == SpanBlend::Opaque) {
        solid_ = at(0, r) | at(1, g) | at(2, b) | (t.hasAlpha ? at(3, a) : 0);
        return;
    }
    // Both blends add the colour premultiplied by its alpha; blending also adds the alpha itself
    // (the new coverage), adding leaves the old alpha as it was.
    add_ = at(0, MulDiv255(r, a)) | at(1, MulDiv255(g, a)) | at(2, MulDiv255(b, a));
    if (mode == SpanBlend::Alpha) {
        inverse_ = 255u - a;
        if (t.hasAlpha) add_ |= at(3, a);
    }
}

void SpanFill::Row(int y, int x0, int x1) const {
    if (x0 >= x1) return;
    auto* row = reinterpret_cast<uint32_t*>(t_.pixels + static_cast<ptrdiff_t>(y) * t_.pitch) + x0;
    const int n = x1 - x0;
    switch (mode_) {
    case SpanBlend::Opaque:
        std::fill_n(row, n, solid_);
        return;
    case SpanBlend::Alpha: {
        // Two channels a multiply, in 16-bit lanes; floor(v / 255) for v = byte * byte is
        // (v + 1 + (v >> 8)) >> 8, which stays inside a lane.
        const uint32_t inv = inverse_, add = add_, keep = keep_;
        for (int i = 0; i < n; ++i) {
            const uint32_t p = row[i];
            uint32_t even = (p & 0x00FF00FFu) * inv, odd = ((p >> 8) & 0x00FF00FFu) * inv;
            even = ((even + 0x00010001u + ((even >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
            odd = (odd + 0x00010001u + ((odd >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
            row[i] = ((even | odd) + add) & keep; // each byte stays within 255: no carries
        }
        return;
    }
    case SpanBlend::Additive: {
        const uint64_t add = Spread(add_);
        for (int i = 0; i < n; ++i) {
            uint64_t v = Spread(row[i]) + add;
            uint64_t over = (v >> 8) & 0x0001000100010001ull; // lanes past 255
            v |= over * 0xFF;
            row[i] = Pack(v) & keep_;
        }
        return;
    }
    }
}

} // namespace sky
