/*
 * Hands the winner's HP, as it stands at this call, to the current FightHost.
 */
#include "fighter/PlayerWinState.h"

#include "fighter/FightHost.h"

void PlayerWinState::RecordOutcome() {
    FightHost::Current().RecordPlayerWin(_parent->HP());
}
