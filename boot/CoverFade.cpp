/*
 * Starts the cover fades and formats the progress label. Artwork and canvas group are both
 * optional, and the completion action hangs on the group alone.
 */
#include "boot/CoverFade.h"

#include <fmt/format.h>

#include "platform/Tween.h"

namespace CoverFade {

void Run(sky::CanvasGroup* canv, sky::Image* art, float to, std::function<void()> onComplete) {
    if (art) {
        sky::Tweens::Kill(art);
        sky::Tweens::Fade(art, to, kDuration);
    }
    if (!canv) {
        if (onComplete) onComplete();
        return;
    }
    // Stops a fade still running on the group, so two do not pull its alpha different ways.
    sky::Tweens::Kill(canv);
    auto t = sky::Tweens::Fade(canv, to, kDuration);
    if (onComplete) t.OnComplete(std::move(onComplete));
}

int Percent(float progress) {
    return static_cast<int>(progress * 100.0f);
}

std::string PercentText(int percent) {
    return fmt::format("{0}%", percent);
}

} // namespace CoverFade
