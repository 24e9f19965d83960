// Filling runs of pixels of one colour straight into a 32-bit image, for the software renderer:
// the same integer arithmetic as SDL's own fills (so pictures are identical to the pixel), a
// whole pixel at a time instead of SDL's per-channel format lookups, and no command queue.
#pragma once
#include <cstdint>

namespace sky {

// A 32-bit image to draw into, and where each channel sits in a pixel's bytes.
struct PixelTarget {
    uint8_t* pixels = nullptr;
    int pitch = 0; // bytes per row
    int width = 0, height = 0;
    int shift[4] = {0, 8, 16, 24}; // bit position of R, G, B, A in a pixel (as a 32-bit value)
    bool hasAlpha = true;          // without: the fourth byte is unused and written as 0
};

enum class SpanBlend { Opaque, Alpha, Additive };

// One colour's fill, prepared once for many runs.
class SpanFill {
public:
    SpanFill(const PixelTarget& t, SpanBlend mode, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    // Fills pixels [x0, x1) of row y; the caller has clipped them to the image.
    void Row(int y, int x0, int x1) const;

private:
    const PixelTarget& t_;
    SpanBlend mode_;
    uint32_t solid_ = 0;   // Opaque: the pixel written
    uint32_t add_ = 0;     // Alpha and Additive: the premultiplied colour added to each pixel
    uint32_t keep_ = ~0u;  // bits kept after blending (clears an unused fourth byte)
    uint32_t inverse_ = 0; // Alpha: 255 - a, the share of the old pixel kept
};

} // namespace sky
