#include "fighter/PlayerWinState.h"

#include "fighter/FightHost.h"

void PlayerWinState::RecordOutcome() {
    // Player 2's win is player 1's loss in the match state.
    if (player()->side == 0)
        FightHost::Current().RecordPlayerWin(owner_->HP());
    else
        FightHost::Current().RecordPlayerLoss();
}
