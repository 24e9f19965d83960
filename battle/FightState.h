// The fight as a value. A fight frame reads and writes only what FightState holds (both fighters
// and their states, movers, animations, live blasts and beams, the struggle, the AI's memory and
// pending decisions, the match's phase, rounds, revives and timers, the simulation's random
// source). The HUD, sounds, effects and camera follow it and never write it.
//
// One fight frame, in order (one engine step of 1/30 s):
//   1. input    the devices are sampled; each human side takes its FighterInput for the frame
//               (handed in by Fight::Step, else read from its controls) and the fight keeps it
//   2. states   each fighter's state machine, the left fighter first: ExecuteState, then
//               CheckNextState; the AI thinks at fixed points of its side's states and its
//               delayed action falls due on the fight's clock
//   3. mover    the displacements the states ask for are clamped to the stage as they happen;
//               the edge flags are worked out in the mover's own step
//   4. hits     animation events arm the melee detectors; detectors, blasts and beams strike
//               (the victim reacts at once); the effect pool returns timed-out instances
//   5. match    the driver's LateUpdate: the start sequence, the end of a fight and a survival
//               exchange advance, then the fight frame counter
//   6. present  the overlay (LateUpdate after the match), tweens, camera, particles and sound
//               follow the state; they draw from EffectsRand() and never write the fight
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
