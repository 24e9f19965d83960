// Shared melee combo step, counter stance and energy charge (with the transformation). The side's
// subclass decides the transitions in CheckNextState.
#pragma once
#include "fighter/states/FighterState.h"
#include "foundation/StateData.h"

// Holds the data and timers of three attack states whose transitions are left to subclasses.
// Persist archives only what changes during a run; the tuning records come from the current power
// level through LoadData or cur().
class AtkComboStateBase : public FighterState {
public:
    AtkComboStateBase(FighterControl* p, int comboIndex)
        : FighterState(StateID::AtkComboStateID, p), comboIndex(comboIndex) {}
    // Selects both the level's attack record and the animation; fixed for the object's lifetime.
    const int comboIndex;
    float stateTime = 0;
    AtkStateData stateData;
    float atkSpeed = 0;
    bool hitOpponent = false;
    bool hitBlocked = false;
    sky::Vec2 atkDirection{0, 0};

    void LoadData() override;
    void EnterState() override;
    void ReloadState(const ReloadStateParam* reloadData) override;
    void ExecuteState() override;
    void ExitState() override;
    void Persist(sky::StateArchive& ar) override {
        ar(stateTime, atkSpeed, hitOpponent, hitBlocked, atkDirection);
    }
};

class CounterStateBase : public FighterState {
public:
    explicit CounterStateBase(FighterControl* p) : FighterState(StateID::CounterStateID, p) {}
    float stateTime = 0;
    float counterSpeed = 0;
    // Captured on entry, so the stance keeps its line even if the opponent moves.
    sky::Vec2 counterDirection{0, 0};
    // False while waiting in the stance, true once ReloadState has triggered the counterattack.
    bool counterActive = false;
    CounterStateData stateData;
    // Number of projectiles launched so far, and so the next entry due. It is archived so that a
    // restored state doesn't launch them again.
    int spawnProjectileIndex = 0;
    int spawnFXIndex = 0;

    void LoadData() override;
    void EnterState() override;
    void ReloadState(const ReloadStateParam* reloadData) override;
    void ExecuteState() override;
    void ExitState() override;
    void Persist(sky::StateArchive& ar) override {
        ar(stateTime, counterSpeed, counterDirection, counterActive, spawnProjectileIndex, spawnFXIndex);
    }

private:
    void LaunchProjectile(const Projectile& p);
    void ShowEffect(const ParticleEffect& e);
};

class ChargeEnergyStateBase : public FighterState {
public:
    explicit ChargeEnergyStateBase(FighterControl* p) : FighterState(StateID::ChargeEnergyStateID, p) {}
    bool isActiveCharge = false;
    // Seconds left before recharging starts, counted down; holds either the wait or the
    // transformation time.
    float waitTime = 0;
    bool isMaxKi = false;

    void EnterState() override;
    void ExecuteState() override;
    void ExitState() override;
    void Persist(sky::StateArchive& ar) override { ar(isActiveCharge, waitTime, isMaxKi); }
};
