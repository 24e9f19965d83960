// Samples the player's controls once per frame into one FighterInput (or takes the one handed in
// by whoever steps the fight) and feeds it to the fighter's input buffer, which the player's moves
// read (fighter/ControlRules.h).
#pragma once
#include "fighter/FighterInput.h"
#include "fighter/InputBuffer.h"
#include "platform/StateArchive.h"

class InputSampler {
public:
    InputBuffer buffer;
    bool screenTab = false;  // a push of the beam struggle this frame, see kButtonPush
    bool screenHold = false; // the push button (or its key) held, or the screen held down
    // Set while the training room lends the controls to the dummy: the fighter reads nothing.
    bool muted = false;
    // Whose controls: 0 the left fighter's (player 1), 1 the right one's (player 2).
    int player = 0;

    void UpdateInput() { UpdateInput(ReadDevices(player)); }
    // `frozen`: the fighter stands still this frame (a hit-stop): new presses go in, the
    // waiting ones do not age.
    void UpdateInput(const FighterInput& in, bool frozen = false);
    // On a frame the fight is held (the training room's frame step), keeps the presses of that
    // frame for the next frame the fighter runs, so a press between two steps is not lost.
    void Latch();
    // The fight controls of player 1 as they stand this frame, without the struggle's push.
    static FighterInput Sample();
    // The devices of `player` this frame as a record, the struggle's push and hold included.
    // Player 1 reads the usual controls (and the screen's taps); player 2 the controls named
    // with a "2" ("Horizontal2", "ATK2", ...).
    static FighterInput ReadDevices(int player);
    // The buffer and the presses kept across a held frame, for a saved fight.
    void Persist(sky::StateArchive& ar) {
        buffer.Persist(ar);
        ar(latched_, latchedTab_);
    }

private:
    uint8_t latched_ = 0;
    bool latchedTab_ = false;
};
