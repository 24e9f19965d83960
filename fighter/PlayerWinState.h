// The victory pose; records the win and the health left for the next survival fight.
#pragma once
#include "fighter/PlayerControl.h"
#include "fighter/states/ReactionStates.h"

class PlayerWinState : public WinStateBase {
public:
    explicit PlayerWinState(PlayerControl* parent) : WinStateBase(parent) {}
    const char* ClassName() const override { return "PlayerWinState"; }

protected:
    void RecordOutcome() override;

private:
    PlayerControl* player() const { return static_cast<PlayerControl*>(owner_); }
};
