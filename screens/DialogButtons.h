// What the generic message dialogs share: the click sound, their labels, and closing before the caller's
// callback runs.
#pragma once

#include "audio/AudioManager.h"
#include "screens/DialogManager.h"

namespace screen_detail {
inline void Click() {
    AudioManager::I()->PlaySound(MenuSoundIndex::CLICK);
}
inline void SetText(sky::Text* label, const std::string& s) {
    if (label) label->text = s;
}
inline std::string TextOf(const sky::Text* label) {
    return label ? label->text : std::string();
}
inline void CloseThenRun(BaseDialog* dialog, const Action& callback) {
    Action keep = callback; // the dialog may be set up again by the callback
    DialogManager::Hide(dialog);
    if (keep) keep();
}
} // namespace screen_detail
