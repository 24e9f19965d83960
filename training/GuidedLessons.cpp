/*
 * Steps through the move table one lesson at a time. A frame's view goes to Observe and a hit goes
 * to OnHit; when either sees the current lesson's move done, Advance moves the index on, clears
 * the per-lesson trackers and raises a flag, which TakeAdvanced reads and clears. SkipAll jumps
 * the index to the end, and both inputs are ignored from then on.
 */
#include "training/GuidedLessons.h"

size_t GuidedLessons::count() const {
    return MoveGuide::Moves().size();
}

const MoveLine& GuidedLessons::Current() const {
    const auto& moves = MoveGuide::Moves();
    // Past the end this falls back to the last move, so the index stays valid; the table must hold
    // at least one move.
    return moves[index_ < moves.size() ? index_ : moves.size() - 1];
}

void GuidedLessons::Advance() {
    ++index_;
    frames_ = 0;
    startLevel_ = -1;
    sawStruggle_ = false;
    advanced_ = true;
}

bool GuidedLessons::TakeAdvanced() {
    bool a = advanced_;
    advanced_ = false;
    return a;
}

void GuidedLessons::SkipAll() {
    index_ = count();
}

void GuidedLessons::Observe(const LessonView& v) {
    if (Finished()) return;
    const std::string& id = Current().id;
    auto held = [&](StateID s, int frames) {
        // The frames must be consecutive: 19 frames of flying and then one in another state put
        // the count back to 0.
        frames_ = v.playerState == s ? frames_ + 1 : 0;
        return frames_ >= frames;
    };
    bool done = false;
    if (id == "move")
        done = held(StateID::MoveStateID, kMoveFrames);
    else if (id == "charge")
        done = held(StateID::ChargeEnergyStateID, kChargeFrames);
    else if (id == "blast")
        done = v.playerState == StateID::NormalMoveStateID;
    else if (id == "strong")
        done = v.playerState == StateID::SuperMoveStateID;
    else if (id == "teleport")
        done = v.playerState == StateID::DashStateID;
    else if (id == "counter")
        done = v.playerState == StateID::CounterStateID;
    else if (id == "ultimate")
        done = v.playerState == StateID::UltimateMoveStateID;
    else if (id == "transform") {
        // The level on the lesson's first frame is the baseline, so a fighter already at level 1
        // has to reach 2.
        if (startLevel_ < 0) startLevel_ = v.playerLevel;
        done = v.playerLevel > startLevel_;
    } else if (id == "struggle") {
        // Pushed to the end: the struggle began and is over, whoever won it.
        sawStruggle_ = sawStruggle_ || v.struggling;
        done = sawStruggle_ && !v.struggling;
    }
    if (done) Advance();
}

void GuidedLessons::OnHit(const std::string& victim, const std::string& result, const std::string& hitIndex) {
    if (Finished()) return;
    const std::string& id = Current().id;
    if (id == "combo" && victim == "npc" && (hitIndex == "ATK_COMBO_3" || hitIndex == "ATK_COMBO_4"))
        Advance();
    else if (id == "block" && victim == "player" && result == "blocked")
        Advance();
}
