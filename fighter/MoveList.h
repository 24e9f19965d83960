// The fighter's moves and the controls that make each, in the words the help and the tutorial use.
// The help screens show these lines (their "{ACTION}" marks filled from the key and pad bindings in
// effect), and a test plays each line's controls in a training fight and checks that the move it
// names happens, so what the player is told is what the fighter does.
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
    const char* helpLine;      // the help page's line for it ("{ATK}" marks a binding)
    const char* guideId;       // the move's line in the guide the menus teach from (MoveGuide)
};

// Every move a help or tutorial line names.
const std::vector<MoveControls>& MoveList();
