// The rewind check of the fight: from every frame it saves the fight, steps N frames, puts the
// fight back, steps the same N frames again with the same input and compares the two runs frame
// by frame. A difference means some state a frame depends on is not in the saved fight (or a
// frame reads something outside it); the report names the frame and the first differing part.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battle/FightState.h"
#include "platform/Engine.h"

struct SyncMismatch {
    int64_t frame = 0; // the fight frame whose result differs
    std::string part;  // the first differing part ("p2.ai", "blasts", ...)
    size_t byte = 0;   // where in the part
    std::string Describe() const;
};

class SyncTest {
public:
    explicit SyncTest(int frames) : n_(frames < 1 ? 1 : frames) {}

    // Runs the game on by one frame. `live` runs one ordinary frame (whatever drives the
    // controls acts there); while a fight is loaded the frame runs under the check, and the
    // input each side read in it is kept so the second run gets the same.
    std::optional<SyncMismatch> Advance(const std::function<void()>& live);

    int64_t framesChecked() const { return checked_; }
    int64_t rollbacks() const { return rollbacks_; }
    // Windows whose rewind the fight refused: a new survival opponent arrived inside them.
    int64_t refused() const { return refused_; }
    size_t stateSize() const { return start_.size(); }
    // The check's second run of a window is under way: its frames were run before (and its engine
    // clock is far from the game's), so what happens once per frame has happened already.
    bool runningAgain() const { return againRunning_; }

private:
    int n_;
    std::vector<FrameInput> decided_; // input of the frames from the current one on
    FightState start_, next_;
    std::vector<FightState> first_; // the first run's states, one per frame of the window
    FightState again_;
    int64_t checked_ = 0, rollbacks_ = 0, refused_ = 0;
    bool againRunning_ = false;
};
