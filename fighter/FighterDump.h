// The "fighters" section of the final-state dump: health, energy, power level, state and position
// of every fighter in the loaded scenes. Both controllers register it; registering twice is harmless.
#pragma once

void RegisterFightersDump();
