/*
 * Shows a scene load's progress on a label and a bar, either of which may be null.
 */
#include "boot/CoverProgress.h"

#include "boot/CoverFade.h"

namespace CoverProgress {

void Show(sky::Text* label, sky::Image* bar, int percent) {
    if (label) label->text = CoverFade::PercentText(percent);
    if (bar) bar->fillAmount = sky::Clamp01(static_cast<float>(percent) / 100.0f);
}

sky::Routine Loop(std::shared_ptr<sky::SceneLoad> load, sky::Text* label, sky::Image* bar) {
    int percent = 0;
    while (true) {
        // Without a load the cover counts as finished, so the loop shows 100 for one frame and
        // ends.
        percent = load ? CoverFade::Percent(load->progress) : 100;
        Show(label, bar, percent);
        co_await sky::NextFrame{};
        if (percent > 99) break;
    }
}

} // namespace CoverProgress
