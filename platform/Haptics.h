// Haptics for game code: a timed vibration, a light impact and cancel. The window backend rumbles
// the connected game controllers; the headless backend records the calls. The player's vibration
// switch is the caller's business.
#pragma once

namespace sky::Haptics {
void Vibrate(float seconds, int amplitude = 255); // amplitude 1..255
void Pulse();
void Cancel();
} // namespace sky::Haptics
