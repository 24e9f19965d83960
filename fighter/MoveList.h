// The controls that make each of the fighter's moves, for the guide's lines that name one state
// (foundation/MoveGuide holds every text the player reads about a move). A test plays each entry
// in a training fight and checks that the move happens and that the guide's line names the same
// buttons, so what the help, the how-to-play pages and the guided fight say is what the fighter
// does.
#pragma once
#include <string>
#include <vector>

#include "fighter/StateID.h"

struct MoveControls {
    // One frame of controls: the buttons held, and the one that goes down on it (may be empty).
    struct Frame {
        std::vector<std::string> hold;
        std::string press;
    };
    const char* move;          // what the move is called
    std::vector<Frame> frames; // played in order from a standing fighter
    StateID result;            // the state the move puts the fighter in
    const char* guideId;       // the move's line in the guide (MoveGuide)
};

// Every guide move that puts the fighter in one state.
const std::vector<MoveControls>& MoveList();
