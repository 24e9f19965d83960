// Switching the menu's views from the layers below the screens (the match state sends the menu
// to its first view, the battle's HUD opens pause and the result). The screens layer installs the
// switch; with none installed a request is dropped.
#pragma once
#include <functional>

#include "boot/ViewIndex.h"

namespace ViewRouter {

using Switch = std::function<void(ViewIndex view, std::function<void()> switchAction)>;

void Install(Switch s);
// Walks to `view`; `switchAction` runs once the views have changed.
void SwitchView(ViewIndex view, std::function<void()> switchAction = nullptr);

} // namespace ViewRouter
