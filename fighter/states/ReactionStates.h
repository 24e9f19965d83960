// Shared reactions: reeling from a normal hit, flying from a hard hit, the knock-out fall and the
// victory pose. None of them reads the controls; the side's subclass adds its outcome bookkeeping.
#pragma once
#include "fighter/states/FighterState.h"
#include "foundation/HitData.h"

class HitStateBase : public FighterState {
public:
    using FighterState::FighterState;
    HitData hitData;
    sky::Vec2 hitDirection{0, 0};
    float stateTime = 0;
    float hitSpeed = 0;
    void CheckNextState() override;
    void Persist(sky::StateArchive& ar) override {
        hitData.Persist(ar);
        ar(hitDirection, stateTime, hitSpeed);
    }

protected:
    void SlowPush();
};

class HitNormalStateBase : public HitStateBase {
public:
    explicit HitNormalStateBase(FighterControl* p) : HitStateBase(StateID::HitNormalStateID, p) {}
    void EnterState() override { Arm(); }
    void ReloadState(const ReloadStateParam*) override { Arm(); }
    void ExecuteState() override;

private:
    void Arm();
};

class HitHardStateBase : public HitStateBase {
public:
    explicit HitHardStateBase(FighterControl* p) : HitStateBase(StateID::HitHardStateID, p) {}
    void EnterState() override;
    void ReloadState(const ReloadStateParam*) override;
    void ExecuteState() override;
    void ExitState() override;
};

class DeadStateBase : public FighterState {
public:
    explicit DeadStateBase(FighterControl* p) : FighterState(StateID::NullStateID, p) {}
    float gravity = 900;
    float friction = 300;
    sky::Vec2 velocity{0, 0};
    void EnterState() override;
    void ExecuteState() override;
    void Persist(sky::StateArchive& ar) override { ar(velocity); }

private:
    void Landed();
};

class WinStateBase : public FighterState {
public:
    explicit WinStateBase(FighterControl* p) : FighterState(StateID::NullStateID, p) {}
    float gravity = 500;
    sky::Vec2 velocity{0, 0};
    void EnterState() override;
    void ExecuteState() override;
    void Persist(sky::StateArchive& ar) override { ar(velocity); }

protected:
    // Writes the outcome into the match state.
    virtual void RecordOutcome() {}
};
