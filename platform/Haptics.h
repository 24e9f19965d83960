// Haptics for game code: a timed vibration, a light impact and cancel. The window backend rumbles
// the connected game controllers; the headless backend records the calls. The player's vibration
// switch is the caller's business, except for the two feelings of play below, which follow the
// strength the settings hand in.
#pragma once

namespace sky::Haptics {
void Vibrate(float seconds, int amplitude = 255); // amplitude 1..255
void Pulse();
void Cancel();

enum class Strength { Off = 0, Light = 1, Strong = 2 };
void SetStrength(Strength s); // Light until the settings say otherwise
Strength CurrentStrength();
// A short tick: a press of an on-screen control.
void Tick();
// A firmer pulse: a hit the player takes or lands.
void Hit();
} // namespace sky::Haptics
