// A message box before any window exists: for what stops the game at start-up (another copy
// running on the same saves), where a line on the terminal is not seen by someone who started
// the game from a menu. Without a display it says nothing; the caller prints the line as well.
#include <SDL.h>

#include "platform/Backend.h"

namespace sky {

void ShowStartupMessage(const std::string& title, const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

} // namespace sky
