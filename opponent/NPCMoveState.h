// Flying where the AI steers; the AI reacts to the player and starts the action on arrival.
#pragma once
#include "fighter/states/LocomotionStates.h"
#include "opponent/NpcControl.h"

class NPCMoveState : public MoveStateBase {
public:
    explicit NPCMoveState(NpcControl* parent) : MoveStateBase(parent) {}
    // Where the AI wants to walk: a unit vector, or zero on arrival.
    sky::Vec2 moveDirection{0, 0};
    const char* ClassName() const override { return "NPCMoveState"; }
    // Keeps the velocity of its last stay instead of adopting the mover's.
    void EnterState() override {}
    void Persist(sky::StateArchive& ar) override {
        MoveStateBase::Persist(ar);
        ar(moveDirection);
    }
    void CheckNextState() override { static_cast<NpcControl*>(owner_)->aiControl->MoveStateThinking(); }

protected:
    sky::Vec2 MoveDirection() const override { return moveDirection; }
};
