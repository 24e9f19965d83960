// The progress loop shared by the scene-loading covers: once per frame, the load's progress as a
// truncated percentage on the label and the bar, until a frame has shown more than 99.
#pragma once
#include <memory>

#include "platform/Engine.h"
#include "platform/UI.h"

namespace CoverProgress {
void Show(sky::Text* label, sky::Image* bar, int percent);
sky::Routine Loop(std::shared_ptr<sky::SceneLoad> load, sky::Text* label, sky::Image* bar);
} // namespace CoverProgress
