#pragma once
// The real fight as the rollback session sees it: saved states in a ring of slots, both players'
// FighterInput carried as 32 bits each, the whole-state hash.
#include "battle/FightState.h"
#include "net/RollbackSession.h"

#include <array>
#include <functional>

namespace net {

// x, y, held and pressed, one byte each, x in the lowest.
uint32_t PackInput(const FighterInput& in);
FighterInput UnpackInput(uint32_t packed);
// True when the 32 bits are an input a game can send: the stick within -100..100 and only the
// fight's buttons. The session drops a datagram carrying anything else.
bool IsValidPackedInput(uint32_t packed);

class FightHooks : public SimulationHooks {
public:
    // over: whether the fight in its present state is over (the knock-out); none: never.
    FightHooks(Fight& fight, std::function<bool()> over) : fight_(fight), over_(std::move(over)) {}
    void Save(int slot) override { fight_.Save(slots_[static_cast<size_t>(slot)]); }
    void Restore(int slot) override;
    void Step(uint32_t p1, uint32_t p2) override;
    uint64_t Hash() override { return fight_.Hash(); }
    bool Over() override { return over_ && over_(); }
    // Restores the fight refused (a state saved from another fight): the session's states are then
    // wrong and the fight cannot go on.
    int FailedRestores() const { return failedRestores_; }

private:
    Fight& fight_;
    std::function<bool()> over_;
    std::array<FightState, kStateSlots> slots_{};
    int failedRestores_ = 0;
};

} // namespace net
