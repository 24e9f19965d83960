#pragma once
// The real fight as the rollback session sees it: saved states in a ring of slots, both players'
// FighterInput carried as 32 bits each, the whole-state hash.
#include "battle/FightState.h"
#include "net/RollbackSession.h"
#include "platform/Engine.h"

#include <array>
#include <functional>

namespace net {

// x, y, held and pressed, one byte each, x in the lowest.
uint32_t PackInput(const FighterInput& in);
FighterInput UnpackInput(uint32_t packed);
// True when the 32 bits are an input a game can send: the stick within -100..100 and only the
// fight's buttons. The session drops a datagram carrying anything else.
bool IsValidPackedInput(uint32_t packed);

// The game's clock goes back and forth with the fight (as in the rewind check), so whatever runs
// by frame numbers (scripts, recordings, presentation) sees each frame number once per run of it.
class FightHooks : public SimulationHooks {
public:
    // over: whether the fight in its present state is over (the knock-out); none: never.
    FightHooks(Fight& fight, std::function<bool()> over) : fight_(fight), over_(std::move(over)) {}
    void Save(int slot) override;
    void Restore(int slot) override;
    void Step(uint32_t p1, uint32_t p2) override;
    uint64_t Hash() override { return fight_.Hash(); }
    bool Over() override { return over_ && over_(); }
    // Restores the fight refused (a state saved from another fight): the session's states are then
    // wrong and the fight cannot go on.
    int FailedRestores() const { return failedRestores_; }
    // The session's frame the fight now stands at (0 when the session began).
    int Frame() const { return frame_; }
    // Steps of frames before `newest` run again (a rollback); the step of `newest` itself is the
    // frame's first run. Told by the driver before each session step.
    void SetNewest(int newest) { newest_ = newest; }
    // Called around each step with whether it is a frame run again: the driver keeps its events
    // and sounds to the first run.
    std::function<void(bool again)> beforeStep;
    std::function<void()> afterStep;

private:
    Fight& fight_;
    std::function<bool()> over_;
    std::array<FightState, kStateSlots> slots_{};
    std::array<sky::TimeState, kStateSlots> clocks_{};
    std::array<int, kStateSlots> slotFrames_{};
    int frame_ = 0, newest_ = 0;
    int failedRestores_ = 0;
};

} // namespace net
