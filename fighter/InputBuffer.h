// A fighter's controls as its moves read them: the stick, the held buttons and the presses still
// waiting to be used. A press is kept for kFrames frames, so one made just before the fighter can
// act (during a combo step, a blast's recovery, a hit's stun, the frame a guard is let go) acts
// on the first frame it can instead of being lost; the move it starts uses it up. Fed once per
// frame the fighter runs from one FighterInput, whoever made it: the player's controls, the
// training dummy's recording, a replay.
#pragma once
#include <array>
#include <cstdint>

#include "fighter/FighterInput.h"
#include "platform/StateArchive.h"

class InputBuffer {
public:
    // 6 frames at 30 fps is 0.2 s: about how early a player presses for the next move when
    // pressing in rhythm, and short enough that a stale press never comes out as a surprise.
    static constexpr int kFrames = 6;

    // Takes this frame's controls: new presses start waiting, older ones age by a frame (not on a
    // `frozen` frame, one the fighter stands still for a hit: the wait is for frames it can act).
    void Feed(const FighterInput& in, bool frozen = false);
    // A press of `b` made in the last kFrames frames (this one included) and not used yet.
    bool Pressed(FightButton b) const;
    bool Held(FightButton b) const { return last_.Held(b); }
    // The move asked for by the press of `b` has started: the press is spent.
    void Use(FightButton b);

    // The two buttons of a move that needs both (CHARGE with ATK, KI or BLOCK) may come up to
    // kChordFrames frames apart, in either order: a player pressing "together" is often a frame
    // or two off. 2 frames is 67 ms, short enough that a plain move pressed just before CHARGE is
    // still meant as the plain move.
    static constexpr int kChordFrames = 2;
    // Frames since the waiting press of `b` went down (1 on the frame of the press); 0: none.
    int Age(FightButton b) const { return age_[size_t(Slot(b))]; }
    // Frames since the press of `b` that was spent last went down, while it is under kFrames
    // old; 0: none. A move started by it can still turn into the one that needs both buttons.
    int SpentAge(FightButton b) const { return spent_[size_t(Slot(b))]; }
    // Presses of `first` and then `second`, both recent, came within kChordFrames frames of each
    // other (`first` spent or still waiting).
    bool Followed(FightButton first, FightButton second) const;
    // The stick as a unit direction, or zero: any deflection is a full-length direction.
    float moveX() const { return moveX_; }
    float moveY() const { return moveY_; }
    bool stickHeld() const { return moveX_ != 0 || moveY_ != 0; }
    void Clear();
    const FighterInput& last() const { return last_; }

    void Persist(sky::StateArchive& ar) { ar(age_, spent_, last_, moveX_, moveY_); }

private:
    static int Slot(FightButton b);
    // Frames since each button's waiting press went down (1 on the frame of the press); 0: none.
    std::array<uint8_t, 8> age_{};
    std::array<uint8_t, 8> spent_{}; // the same for the last spent press of each button
    FighterInput last_;
    float moveX_ = 0, moveY_ = 0;
};
