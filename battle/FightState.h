// The fight as a value. A fight frame reads and writes only what FightState holds (both fighters
// and their states, movers, animations, live blasts and beams, the struggle, the AI's memory and
// pending decisions, the match's phase, rounds, revives and timers, the simulation's random
// source). The HUD, sounds, effects and camera follow it and never write it.
//
// One fight frame, in order:
//   1. input    each side's FighterInput for the frame (device, script, replay, AI, peer)
//   2. states   each fighter's state machine: ExecuteState, then CheckNextState (player side first)
//   3. mover    the displacements the states asked for, clamped to the stage; edge flags
//   4. hits     melee detectors, blasts and beams strike; hit-stop and reactions
//   5. match    knock-outs, rounds, revives, the survival exchange and the start sequence count down
//   6. present  HUD, sounds, effects and camera read the new state (never written back)
//
// Used by replays, the sync test (--sync-test N) and online play:
//   FightState s;  fight.Save(s);  fight.Step(in) ...;  fight.Restore(s);
//   if (a.Hash() != b.Hash()) log(FightState::FirstDifference(a, b)); // "p2.ai", "blasts", ...
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "fighter/FighterInput.h"

// The saved fight: a flat byte image split into named parts ("p1", "p1.states", "p1.mover",
// "p2.ai", "blasts", "beams", "match", "random", ...). Copyable; Save reuses its buffers, so a
// state saved every frame into the same value allocates nothing after the first frame.
struct FightState {
    struct Part {
        std::string name;
        uint32_t begin = 0; // byte range in `bytes`
        uint32_t end = 0;
    };
    int64_t frame = 0; // the fight frame this state begins
    std::vector<uint8_t> bytes;
    std::vector<Part> parts;

    size_t size() const { return bytes.size(); }
    // FNV-1a over every part, in order: equal states give equal hashes on every build.
    uint64_t Hash() const;
    uint64_t PartHash(size_t part) const;
    // The name of the first part whose bytes differ ("" when the states are equal; "layout" when
    // the two do not have the same parts, e.g. states of two different fights).
    // `at`, when given, gets the first differing byte's place inside the part.
    static std::string FirstDifference(const FightState& a, const FightState& b, size_t* at = nullptr);
};

// The fight of the loaded battle, as online play, replays and the sync test drive it.
class Fight {
public:
    virtual ~Fight() = default;

    // The fight of the battle scene in this process; nullptr when no battle is loaded.
    static Fight* Current();

    // Copies the whole fight state into `into` (buffers reused).
    virtual void Save(FightState& into) const = 0;
    FightState Save() const {
        FightState s;
        Save(s);
        return s;
    }
    // Puts the fight back to `from`. False, with nothing changed, when `from` was not saved from
    // this fight (other fighters, another stage: the parts do not match).
    virtual bool Restore(const FightState& from) = 0;
    // Runs one fight frame (1/30 s) with both players' input for that frame. Presentation runs too
    // (it follows the state), but nothing it does reaches the next frame's state.
    virtual void Step(const FrameInput& input) = 0;
    // The whole-state hash (FightState::Hash of a Save), without keeping the copy.
    virtual uint64_t Hash() const = 0;
    // The fight frame about to run.
    virtual int64_t Frame() const = 0;

protected:
    // The battle installs its fight while the battle scene is loaded (nullptr when it goes).
    static void SetCurrent(Fight* fight);
};
