// The fade every loading cover uses: its artwork and its canvas group fade together over 0.3 s;
// the completion action belongs to the canvas-group fade, so it never runs earlier.
#pragma once
#include <functional>
#include <string>

#include "platform/UI.h"

namespace CoverFade {
inline constexpr float kDuration = 0.3f;
// Fades to `to`; onComplete runs when the canvas group's fade ends (at once when there is no
// canvas group to fade).
void Run(sky::CanvasGroup* canv, sky::Image* art, float to, std::function<void()> onComplete);
// The text of the progress label for a load progress of 0..1 (truncated: 0.899 -> "89%").
int Percent(float progress);
std::string PercentText(int percent);
} // namespace CoverFade
