// Shared normal move (energy blast), super move (dashing strong attack) and ultimate move
// (charged beam with the beam struggle). The side's subclass supplies the struggle pushes and
// the side's extras (the player's push button and vibration).
#pragma once
#include <vector>

#include "fighter/states/FighterState.h"
#include "foundation/StateData.h"

class BaseSkill;

class NormalMoveStateBase : public FighterState {
public:
    explicit NormalMoveStateBase(FighterControl* p) : FighterState(StateID::NormalMoveStateID, p) {}
    bool isLeftHand = false;
    float stateTime = 0;
    NormalMoveData stateData;
    bool isSpawnParticle = false;
    bool isSpawnProjectile = false;

    void LoadData() override;
    bool CanEnterState() override;
    void EnterState() override;
    void ExecuteState() override;
    void CheckNextState() override;
    void ExitState() override;
    void Persist(sky::StateArchive& ar) override {
        ar(isLeftHand, stateTime, isSpawnParticle, isSpawnProjectile);
    }
};

class SuperMoveStateBase : public FighterState {
public:
    explicit SuperMoveStateBase(FighterControl* p) : FighterState(StateID::SuperMoveStateID, p) {}
    float stateTime = 0;
    float pushSpeed = 0;
    sky::Vec2 atkDirection{0, 0};
    bool hitOpponent = false;
    SuperMoveData stateData;

    void LoadData() override;
    void EnterState() override;
    void ReloadState(const ReloadStateParam* reloadData) override;
    void ExecuteState() override;
    void CheckNextState() override;
    void ExitState() override;
    void Persist(sky::StateArchive& ar) override { ar(stateTime, pushSpeed, atkDirection, hitOpponent); }
};

class UltimateMoveStateBase : public FighterState {
public:
    explicit UltimateMoveStateBase(FighterControl* p) : FighterState(StateID::UltimateMoveStateID, p) {}
    float stateTime = 0;
    UltimateMoveData stateData;
    std::vector<sky::Node*> prepareFxSpawn;
    std::vector<sky::Node*> auraFxSpawn;
    bool isSpawnProjectile = false;
    int spawnPrepareFxIndex = 0;
    int spawnAuraFxIndex = 0;
    sky::Vec3 atkDirection;
    bool hitUltimateMove = false;
    int64_t launchFrame = 0; // the fight frame the beam came out
    BaseSkill* superSkill = nullptr;

    void LoadData() override;
    bool CanEnterState() override;
    void EnterState() override;
    void ExecuteState() override;
    void ReloadState(const ReloadStateParam* reloadData) override;
    void CheckNextState() override;
    void ExitState() override;
    void Persist(sky::StateArchive& ar) override;

protected:
    // Once per frame of a running struggle: the side decides whether to push its beam.
    virtual void StruggleStep() {}
    virtual void OnEnterExtras() {}
    virtual void OnExitExtras() {}
    virtual void OnStruggleBegun() {}
    virtual void OnStruggleLost() {}
    void PushBeam();

private:
    void ShowEffect(const ParticleEffect& e, std::vector<sky::Node*>& keep);
    void LaunchBeam();
};
