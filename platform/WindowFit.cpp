#include "platform/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace sky {

namespace {
constexpr int kMinW = 320, kMinH = 180;
constexpr int kGameW = 1280, kGameH = 720;
} // namespace

WindowSize FitWindow(WindowSize remembered, ScreenArea usable, float dpiScale, WindowFrame frame) {
    // Room for the window itself once its frame is drawn around it.
    const int roomW = usable.w - frame.left - frame.right;
    const int roomH = usable.h - frame.top - frame.bottom;
    const bool known = usable.w > 0 && usable.h > 0 && roomW > 0 && roomH > 0;
    WindowSize s = remembered;
    if (s.w <= 0 || s.h <= 0) {
        if (!std::isfinite(dpiScale) || dpiScale <= 0) dpiScale = 1;
        dpiScale = std::clamp(dpiScale, 1.0f, 4.0f);
        float w = kGameW * dpiScale, h = kGameH * dpiScale;
        if (known) {
            // The chosen size keeps the picture's 16:9, so no bars show around it.
            float k =
                std::min({1.0f, 0.9f * static_cast<float>(roomW) / w, 0.9f * static_cast<float>(roomH) / h});
            w *= k;
            h *= k;
        }
        s = {static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
    } else if (known) {
        // A remembered size was the player's choice of shape: only what does not fit is cut.
        s.w = std::min(s.w, roomW);
        s.h = std::min(s.h, roomH);
    }
    return {std::max(kMinW, s.w), std::max(kMinH, s.h)};
}

} // namespace sky
