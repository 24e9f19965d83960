#include "fighter/states/SpecialMoveStates.h"

#include "fighter/FightHost.h"
#include "fighter/FighterMoveController2D.h"
#include "platform/Log.h"
#include "platform/Pool.h"
#include "skills/BaseSkill.h"
#include "visuals/FighterEffectSpawner.h"

namespace {
void ShakeShort() {
    FightHost::Current().Shake(false);
}
} // namespace

void NormalMoveStateBase::LoadData() {
    stateData = cur().normalMoveData;
    if (FighterEffectSpawner* fx = _parent->effectSpawner) {
        fx->RegisterEffect(stateData.projectile.objectTemplate, 5, 5);
        fx->RegisterEffect(stateData.particleFx.objectTemplate, 3, 3);
    }
}

bool NormalMoveStateBase::CanEnterState() {
    return _parent->KI() >= stateData.kiCost;
}

void NormalMoveStateBase::EnterState() {
    _parent->SetKI(_parent->KI() - stateData.kiCost);
    _parent->ForceFacingEnemy();
    Sound(SoundIndex::NORMAL_SKILL);
    PlayAnim(isLeftHand ? "Normal_Skill_0" : "Normal_Skill_1");
    isSpawnParticle = isSpawnProjectile = false;
    _runStateTime = 0;
}

void NormalMoveStateBase::ExecuteState() {
    _runStateTime += dt();
    FighterEffectSpawner* fx = _parent->effectSpawner;
    if (!fx) return;
    if (_runStateTime > stateData.particleFx.timeCreate && !isSpawnParticle) {
        if (sky::Node* obj = fx->SpawnEffect(stateData.particleFx.objectTemplate)) {
            obj->setPosition(_parent->CalculateSpawnPosition(stateData.particleFx.offset));
            obj->setRight(_parent->GetOpDirection());
            FighterEffectSpawner::Tint(obj, _parent->currentPowerData().kiColor);
        }
        isSpawnParticle = true;
    }
    if (_runStateTime > stateData.projectile.timeCreate && !isSpawnProjectile) {
        if (sky::Node* obj = fx->SpawnEffect(stateData.projectile.objectTemplate)) {
            obj->setPosition(_parent->CalculateSpawnPosition(stateData.projectile.offset));
            obj->setRight(_parent->GetOpDirection());
            if (auto* skill = obj->GetComponent<BaseSkill>()) skill->StartSkill(_parent);
        }
        isSpawnProjectile = true;
    }
}

void NormalMoveStateBase::CheckNextState() {
    if (_runStateTime > stateData.endTime) Go(_parent->states.idle);
}

void NormalMoveStateBase::ExitState() {
    isLeftHand = !isLeftHand;
}

void SuperMoveStateBase::LoadData() {
    stateData = cur().superMoveData;
}

void SuperMoveStateBase::EnterState() {
    _runStateTime = 0;
    _pushSpeed = stateData.spdMax;
    _atkDirection = _parent->GetAtkDirection().xy();
    _isHitOP = false;
    PlayAnim("Atk_Strong_Dash");
    Ghost(true);
    Sound(stateData.pushSound);
    ShakeShort();
}

void SuperMoveStateBase::ReloadState(const ReloadStateParam*) {
    _isHitOP = true;
    _runStateTime = 0;
    Ghost(false);
    PlayAnim("Atk_Strong_1");
    Sound(stateData.atkSound);
}

void SuperMoveStateBase::ExecuteState() {
    if (!_isHitOP && _runStateTime < stateData.moveTime) {
        _parent->moveHandler->moveATK(_atkDirection * _pushSpeed * dt());
        if (_pushSpeed <= 0)
            _pushSpeed = 0;
        else
            _pushSpeed -= stateData.friction * _pushSpeed * dt();
    } else {
        Ghost(false);
    }
    _runStateTime += dt();
}

void SuperMoveStateBase::CheckNextState() {
    if ((_isHitOP && _runStateTime > stateData.endAtkTime) ||
        (!_isHitOP && _runStateTime > stateData.endMoveTime))
        Go(_parent->states.idle);
}

void SuperMoveStateBase::ExitState() {
    Ghost(false);
}

void UltimateMoveStateBase::LoadData() {
    stateData = cur().ultimateMoveData;
    if (FighterEffectSpawner* fx = _parent->effectSpawner) {
        for (auto& e : stateData.prepareFx)
            fx->RegisterEffect(e.objectTemplate, 1, 1);
        for (auto& e : stateData.auraFx)
            fx->RegisterEffect(e.objectTemplate, 1, 1);
        fx->RegisterEffect(stateData.projectile.objectTemplate, 1, 1);
    }
}

bool UltimateMoveStateBase::CanEnterState() {
    return _parent->KI() >= stateData.kiCost;
}

void UltimateMoveStateBase::EnterState() {
    _parent->ForceFacingEnemy();
    _parent->SetKI(_parent->KI() - stateData.kiCost);
    Sound(SoundIndex::FINAL_SKILL_CHARGE);
    PlayAnim("Skill_Ultimate_1");
    atkDirection = _parent->GetOpDirection();
    _runStateTime = 0;
    spawnPrepareFxIndex = spawnAuraFxIndex = 0;
    isSpawnProjectile = false;
    hitUltimateMove = false;
    superSkill = nullptr;
    OnEnterExtras();
}

void UltimateMoveStateBase::ShowEffect(const ParticleEffect& e, std::vector<sky::Node*>& keep) {
    if (!_parent->effectSpawner) return;
    sky::Node* obj = _parent->effectSpawner->SpawnEffect(e.objectTemplate);
    if (!obj) return;
    obj->setPosition(_parent->CalculateSpawnPosition(e.offset));
    obj->setRight(atkDirection);
    FighterEffectSpawner::Tint(obj,
                               _parent->currentPowerData().kiColor); // the charge glows in the level's colour
    if (!e.isAutoDestroy) keep.push_back(obj);
}

void UltimateMoveStateBase::LaunchBeam() {
    launchFrame = sky::Time().frameCount;
    Sound(SoundIndex::FINAL_SKILL_LAUNCH);
    FighterEffectSpawner* fx = _parent->effectSpawner;
    if (!fx) return;
    if (sky::Node* obj = fx->SpawnEffect(stateData.projectile.objectTemplate)) {
        obj->setPosition(_parent->CalculateSpawnPosition(stateData.projectile.offset));
        obj->setRight(atkDirection);
        superSkill = obj->GetComponent<BaseSkill>();
        if (superSkill) superSkill->StartSkill(_parent);
        if (!stateData.projectile.isAutoDestroy) auraFxSpawn.push_back(obj);
    }
    fx->DespawnEffects(prepareFxSpawn);
    prepareFxSpawn.clear();
}

void UltimateMoveStateBase::ExecuteState() {
    if (_runStateTime < stateData.chargeEnergyTime) {
        if (!_parent->canBeDashAtk && _parent->_opponent) _parent->_opponent->AlertUltimateMove();
        _parent->canBeDashAtk = true;
    } else {
        _parent->canBeDashAtk = false;
    }
    for (size_t i = 0; i < stateData.prepareFx.size(); ++i)
        if (stateData.prepareFx[i].timeCreate < _runStateTime && spawnPrepareFxIndex <= int(i)) {
            ShowEffect(stateData.prepareFx[i], prepareFxSpawn);
            ++spawnPrepareFxIndex;
        }
    for (size_t i = 0; i < stateData.auraFx.size(); ++i)
        if (stateData.auraFx[i].timeCreate < _runStateTime && spawnAuraFxIndex <= int(i)) {
            ShowEffect(stateData.auraFx[i], auraFxSpawn);
            ++spawnAuraFxIndex;
        }
    if (stateData.projectile.timeCreate < _runStateTime && !isSpawnProjectile) {
        LaunchBeam();
        isSpawnProjectile = true;
        ShakeShort();
    }
    if (hitUltimateMove) StruggleStep();
    _runStateTime += dt();
}

void UltimateMoveStateBase::PushBeam() {
    if (superSkill && !superSkill->IsDestroyed()) superSkill->OwnerPushSpeed(stateData.pushSpeed);
}

void UltimateMoveStateBase::ReloadState(const ReloadStateParam* reloadData) {
    auto* p = dynamic_cast<const SuperSkillReloadParam*>(reloadData);
    if (!p) return;
    if (p->isLosehitFight) {
        OnStruggleLost();
        if (const HitData* lose = _parent->GetHitData(HitDataIndexName::ULTIMATE_MOVE_LOSE)) {
            HitData copy = *lose; // the intake may reload states that hold records of this level
            _parent->OnGetHit(copy, {0, 0, 0});
        } else {
            sky::Log::Error("No hit record ULTIMATE_MOVE_LOSE for a lost beam struggle");
            Go(_parent->states.idle);
        }
    } else if (p->isEndSkill) {
        Go(_parent->states.idle);
    } else if (p->isHitSuperSkill) {
        hitUltimateMove = true;
        OnStruggleBegun();
    }
}

void UltimateMoveStateBase::CheckNextState() {
    if (!hitUltimateMove && _runStateTime > stateData.endTime) Go(_parent->states.idle);
}

void UltimateMoveStateBase::ExitState() {
    _parent->canBeDashAtk = false;
    if (FighterEffectSpawner* fx = _parent->effectSpawner) {
        fx->DespawnEffects(auraFxSpawn);
        fx->DespawnEffects(prepareFxSpawn);
    }
    auraFxSpawn.clear();
    prepareFxSpawn.clear();
    superSkill = nullptr;
    OnExitExtras();
}

void UltimateMoveStateBase::Persist(sky::StateArchive& ar) {
    ar(_runStateTime, isSpawnProjectile, spawnPrepareFxIndex, spawnAuraFxIndex, atkDirection, hitUltimateMove,
       launchFrame);
    // The effects and the beam are instances of the battle's effect pool: saved as their places.
    sky::SpawnPool* pool = _parent->effectSpawner ? _parent->effectSpawner->effectPool : nullptr;
    sky::SpawnPool::PersistInstances(pool, ar, prepareFxSpawn);
    sky::SpawnPool::PersistInstances(pool, ar, auraFxSpawn);
    sky::Node* beam = superSkill ? superSkill->node() : nullptr;
    sky::SpawnPool::PersistInstance(pool, ar, beam);
    if (ar.loading()) superSkill = beam ? beam->GetComponent<BaseSkill>() : nullptr;
}
