/*
 * Ends the counter: a triggered one goes idle after counterTime, an untriggered stance after
 * endTime, or into block while blockHold is set.
 */
#include "fighter/PlayerCounterState.h"

#include "fighter/PlayerControl.h"

void PlayerCounterState::CheckNextState() {
    PlayerControl* c = player();
    if (counterActive) {
        if (_runStateTime > stateData.counterTime) Go(c->states.idle);
        return;
    }
    if (_runStateTime > stateData.endTime)
        Go(input().blockHold ? static_cast<BasicState*>(c->states.block) : c->states.idle);
}
