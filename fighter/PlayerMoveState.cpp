/*
 * Steers the move state by the buffer's unit stick direction, zero at rest.
 */
#include "fighter/PlayerMoveState.h"

#include "fighter/PlayerControl.h"

sky::Vec2 PlayerMoveState::MoveDirection() const {
    const InputBuffer& in = static_cast<PlayerControl*>(owner_)->inputCtr->buffer;
    return {in.moveX(), in.moveY()};
}
