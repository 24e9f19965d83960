// Speech for game code: a line of text spoken by the device's voice. The desktop speaks through
// speech-dispatcher (opened when first needed), the browser through its speech synthesis, the
// headless backend records the lines. Speaking never waits for the voice: a line is handed over
// and the frame goes on. Whether the player wants speech is the caller's business (audio/Narrator).
#pragma once
#include <optional>
#include <string>

namespace sky::Speech {
// Speaks `text`. With `interrupt`, what is being said and every line still waiting is dropped
// first; without, the line waits for those before it.
void Say(const std::string& text, bool interrupt);
void Cancel(); // silence: the current line and every waiting one
// Why nothing can be spoken (no voice on this device, the library is missing); nullopt when speech
// works or is not known yet (the desktop's voice opens in the background).
std::optional<std::string> Unavailable();
} // namespace sky::Speech
