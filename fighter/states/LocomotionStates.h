// Shared idle, move, dash and block behaviour. The side's subclass decides the transitions
// (the player's controls, the opponent's AI) in CheckNextState and supplies the move direction.
#pragma once
#include "fighter/states/FighterState.h"
#include "foundation/StateData.h"

class IdleStateBase : public FighterState {
public:
    explicit IdleStateBase(FighterControl* p) : FighterState(StateID::IdleStateID, p) {}
    void EnterState() override;
    void ExecuteState() override;
};

class MoveStateBase : public FighterState {
public:
    explicit MoveStateBase(FighterControl* p) : FighterState(StateID::MoveStateID, p) {}
    sky::Vec2 velocity{0, 0};
    float smoothedMovementFactor = 20;
    sky::Vec2 moveSpeed{0, 0};
    float fxCooldown = 0;
    void LoadData() override;
    void EnterState() override;
    void ExecuteState() override;
    void Persist(sky::StateArchive& ar) override { ar(velocity, moveSpeed, fxCooldown); }

protected:
    // The wanted direction this frame: a unit vector or zero.
    virtual sky::Vec2 MoveDirection() const = 0;
};

class DashStateBase : public FighterState {
public:
    explicit DashStateBase(FighterControl* p) : FighterState(StateID::DashStateID, p) {}
    DashStateData stateData;
    float stateTime = 0;
    bool isAtk = false;
    void LoadData() override;
    bool CanEnterState() override;
    void EnterState() override;
    void ExecuteState() override;
    void Persist(sky::StateArchive& ar) override { ar(stateTime, isAtk); }
    // A new dash in place: everything EnterState does, including the energy cost.
    void ChainDash();
};

class BlockStateBase : public FighterState {
public:
    explicit BlockStateBase(FighterControl* p) : FighterState(StateID::BlockStateID, p) {}
    void EnterState() override;
    void ExitState() override;
    void ReloadState(const ReloadStateParam* reloadData) override;
};
