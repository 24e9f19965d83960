/*
 * Decides how a combo step ends: past its end time it returns to idle or movement, before its
 * change time it accepts nothing, and in between it chains or, from index 3, leaves by block,
 * charge or special.
 */
#include "fighter/PlayerAtkComboState.h"

#include "fighter/PlayerControl.h"

void PlayerAtkComboState::CheckNextState() {
    const InputManager& in = input();
    PlayerControl* c = player();
    if (_runStateTime > stateData.endTime) {
        Go(in.moveX == 0 && in.moveY == 0 ? static_cast<BasicState*>(c->states.idle) : c->states.move);
        return;
    }
    if (_runStateTime <= stateData.changeTime) return;
    if (_comboIndex < 3) {
        if (in.attack) Go(c->states.atkCombo[size_t(_comboIndex + 1)]);
        return;
    }
    if (in.blockHold) return Go(c->states.block);
    if (in.charge) return Go(c->states.chargeEnergy);
    if (in.ki && c->states.normalMove->CanEnterState()) Go(c->states.normalMove);
}
