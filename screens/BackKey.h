// The back key on every screen (Escape, Backspace, a pad's Back or B): the top dialog closes, or
// the view goes back, by pressing the screen's own back button so the same sound and rules apply.
#pragma once
#include <string>
#include <vector>

#include "platform/Object.h"

namespace BackKey {
// Whether the back key went down this frame (and was not taken by a screen already).
bool Pressed();
// Presses the first reachable button under `root` whose handler is one of the usual back
// handlers (OnBack, OnClose, OnCancel, OnNo, OnResume, OnMainMenu, OnOK, in that order). Returns
// whether one was pressed.
bool PressBackButton(sky::Node* root);
const std::vector<std::string>& Handlers();
} // namespace BackKey
