// The lessons of the guided first fight, one move at a time in the order of the move table: each
// lesson watches what the player's fighter does and moves on once the move has really been done
// (flown, landed, blocked, fired, transformed). Plain data, stepped once per fight frame.
#pragma once
#include <cstddef>
#include <string>

#include "fighter/StateID.h"
#include "foundation/MoveGuide.h"

// What the lessons look at in one frame.
struct LessonView {
    StateID playerState = StateID::NullStateID;
    int playerLevel = 0;
    bool struggling = false; // the player's beam is locked with the opponent's
};

class GuidedLessons {
public:
    // Frames of flying, and of charging, that count as having done it.
    static constexpr int kMoveFrames = 20;
    static constexpr int kChargeFrames = 30;

    size_t index() const { return index_; }
    size_t count() const;
    bool Finished() const { return index_ >= count(); }
    // The lesson shown; only while not finished.
    const MoveLine& Current() const;

    void Observe(const LessonView& v);
    // A hit of the fight, as the event stream reports it.
    void OnHit(const std::string& victim, const std::string& result, const std::string& hitIndex);
    // True once after a lesson was completed.
    bool TakeAdvanced();
    void SkipAll();

private:
    void Advance();
    size_t index_ = 0;
    int frames_ = 0;
    int startLevel_ = -1;
    bool sawStruggle_ = false;
    bool advanced_ = false;
};
