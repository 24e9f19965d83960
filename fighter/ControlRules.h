// The moves a fighter's controls ask for, state by state: which button starts what, when a combo
// step takes the next press, when a guard or a charge is let go. The player's fighter follows these
// rules every frame, and so does the training dummy while it records or plays back, so the two
// always agree frame for frame.
#pragma once

class FighterControl;
class InputBuffer;

// After the current state's frame step: switches the fighter to what `in` asks for, if anything,
// spending the presses the new move uses. States the controls do not steer (hits, blasts, beams,
// the strong attack) run their own end test.
void FollowControls(FighterControl& f, InputBuffer& in);

// What a fighter shows when TELEPORT finds nothing to strike.
inline constexpr const char* kNoTargetCue = "NO TARGET";
inline constexpr const char* kNoKiCue = "NOT ENOUGH KI";
