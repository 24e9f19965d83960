// What each input does in a fight: one line per move, with the input as a template whose
// "{ACTION}" placeholders the bindings in effect fill in (sky::Bindings::Format), and a sentence on
// what the move really does. The help page, the how-to-play pages and the guided first fight all
// read this one table, so what the player is told matches what the fighter code listens to.
#pragma once
#include <string>
#include <vector>

#include "platform/Bindings.h"

struct MoveLine {
    std::string id;    // "combo", "teleport", ... (stable: lessons and tests name moves by it)
    std::string name;  // the heading the player reads: "ATTACK COMBO"
    std::string input; // "{ATK} again and again"
    std::string does;  // what happens, in one sentence
    // Keys the bindings do not hold (the training room's) are written out per device; empty: the
    // input above, filled from the bindings for every device.
    std::string pad = {};
    std::string touch = {};
};

namespace MoveGuide {
// The fight's moves, in the order a new player learns them.
const std::vector<MoveLine>& Moves();
// Keys outside the fight actions: pause, and the training room's keys (fixed keys, not bound).
const std::vector<MoveLine>& OtherKeys();
// One line by id, or nullptr.
const MoveLine* Find(const std::string& id);
// The input of a line as the player of `device` reads it: keys or pad buttons from the bindings,
// or the on-screen controls for mouse and touch ("the ATK button").
std::string InputFor(const MoveLine& line, sky::InputDevice device);
} // namespace MoveGuide
