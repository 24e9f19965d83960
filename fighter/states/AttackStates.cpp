#include "fighter/states/AttackStates.h"

#include <cmath>

#include "fighter/FightHost.h"
#include "fighter/FighterMoveController2D.h"
#include "skills/BaseSkill.h"
#include "visuals/FighterEffectSpawner.h"

namespace {
constexpr const char* kComboAnimations[4] = {"Atk_Combo_0", "Atk_Combo_7", "Atk_Combo_2", "Atk_Combo_3"};
}

void AtkComboStateBase::LoadData() {
    const auto& atk = cur().atkData;
    if (size_t(_comboIndex) < atk.size()) stateData = atk[size_t(_comboIndex)];
}

void AtkComboStateBase::EnterState() {
    _runStateTime = 0;
    _atkSpeed = stateData.spdMax;
    _atkDirection = _parent->GetAtkDirection().xy();
    _isHitOP = _isHitBlock = false;
    PlayAnim(kComboAnimations[_comboIndex & 3]);
    _parent->UpdateFacingEnemy();
    Ghost(true);
    Sound(stateData.atkSound);
}

void AtkComboStateBase::ReloadState(const ReloadStateParam* reloadData) {
    if (auto* p = dynamic_cast<const AtkReloadParam*>(reloadData)) {
        _isHitOP = p->isHitOP;
        _isHitBlock = p->isHitBlock;
    }
}

void AtkComboStateBase::ExecuteState() {
    if (!_isHitOP && !_isHitBlock && _runStateTime < stateData.moveTime) {
        _parent->moveHandler->moveATK(_atkDirection * _atkSpeed * dt());
        if (_atkSpeed <= 0)
            _atkSpeed = 0;
        else
            _atkSpeed -= stateData.friction * dt();
    } else {
        Ghost(false);
    }
    _runStateTime += dt();
}

void AtkComboStateBase::ExitState() {
    if (_isHitOP && _parent->KI() < cur().maxKI) _parent->SetKI(_parent->KI() + 5);
    Ghost(false);
}

void CounterStateBase::LoadData() {
    stateData = cur().counterStateData;
    if (FighterEffectSpawner* fx = _parent->effectSpawner) {
        for (auto& e : stateData.particleFx)
            fx->RegisterEffect(e.objectTemplate, 1, 1);
        for (auto& p : stateData.projectile)
            fx->RegisterEffect(p.objectTemplate, 1, 1);
    }
}

void CounterStateBase::EnterState() {
    _parent->canCounterAtk = true;
    PlayAnim("Counter_prepare");
    Ghost(true);
    Sound(SoundIndex::COUNTER);
    counterActive = false;
    _runStateTime = 0;
    spawnProjectileIndex = spawnFXIndex = 0;
    _counterSpeed = stateData.spd;
    _counterDirection = _parent->GetAtkDirection().xy();
}

void CounterStateBase::ReloadState(const ReloadStateParam*) {
    counterActive = true;
    _runStateTime = 0;
    PlayAnim("Push");
    Ghost(false);
    _parent->ForceFacingEnemy();
}

void CounterStateBase::ExecuteState() {
    if (!counterActive) {
        if (_runStateTime < stateData.moveTime) {
            _parent->moveHandler->moveATK(_counterDirection * _counterSpeed * dt());
            _counterSpeed *= stateData.friction;
        } else {
            Ghost(false);
        }
    } else {
        for (size_t i = 0; i < stateData.projectile.size(); ++i)
            if (stateData.projectile[i].timeCreate < _runStateTime && spawnProjectileIndex <= int(i)) {
                LaunchProjectile(stateData.projectile[i]);
                ++spawnProjectileIndex;
            }
        for (size_t i = 0; i < stateData.particleFx.size(); ++i)
            if (stateData.particleFx[i].timeCreate < _runStateTime && spawnFXIndex <= int(i)) {
                ShowEffect(stateData.particleFx[i]);
                ++spawnFXIndex;
            }
    }
    _runStateTime += dt();
}

void CounterStateBase::LaunchProjectile(const Projectile& p) {
    if (!_parent->effectSpawner) return;
    sky::Node* obj = _parent->effectSpawner->SpawnEffect(p.objectTemplate);
    if (!obj) return;
    obj->setPosition(_parent->CalculateSpawnPosition(p.offset));
    obj->setRight(_parent->GetAtkDirection());
    if (auto* skill = obj->GetComponent<BaseSkill>()) skill->StartSkill(_parent);
}

void CounterStateBase::ShowEffect(const ParticleEffect& e) {
    if (!_parent->effectSpawner) return;
    sky::Node* obj = _parent->effectSpawner->SpawnEffect(e.objectTemplate);
    if (!obj) return;
    obj->setPosition(_parent->CalculateSpawnPosition(e.offset));
    sky::Vec3 d = _parent->GetAtkDirection();
    obj->setEulerAngles({0, 0, std::atan2(d.y, d.x) * sky::kRad2Deg});
}

void CounterStateBase::ExitState() {
    _parent->canCounterAtk = false;
    Ghost(false);
}

void ChargeEnergyStateBase::EnterState() {
    isMaxKi = false;
    const CharacterInfo* c = &cur();
    if (_parent->KI() < c->maxKI) {
        PlayAnim("buff_power_2_1_2");
        waitTime = c->chargeEnergyData.waitTime;
        isActiveCharge = false;
    } else if (_parent->isMaxPowerLevel()) {
        isMaxKi = true;
        PlayAnim("idle_3_1");
    } else {
        _parent->SetKI(_parent->KI() - 50);
        _parent->PowerUpLevel();
        c = &cur();
        if (_parent->effectSpawner) _parent->effectSpawner->ShowAuraTransform(true, c->kiColor);
        PlayAnim("Tranform_1_1");
        Sound(SoundIndex::TRANSFORM);
        if (_parent->effectSpawner) _parent->effectSpawner->ActiveSuperAuraFX();
        waitTime = c->chargeEnergyData.transformTime;
        isActiveCharge = false;
    }
}

void ChargeEnergyStateBase::ExecuteState() {
    const CharacterInfo& c = cur();
    FighterEffectSpawner* fx = _parent->effectSpawner;
    if (isMaxKi) {
        _parent->UpdateFacingEnemy();
        return;
    }
    if (isActiveCharge) {
        if (_parent->KI() < c.maxKI) {
            _parent->SetKI(_parent->KI() + c.chargeEnergyData.recoverySpd * dt());
        } else {
            isMaxKi = true;
            if (fx) fx->ShowAura(false, true, sky::Color::white());
            PlayAnim("idle_3_1");
        }
        _parent->UpdateFacingEnemy();
        return;
    }
    if (waitTime < 0) {
        isActiveCharge = true;
        FightHost::Current().Shake(true);
        PlayAnim("buff_power_2_1_2");
        if (fx) {
            fx->ShowAuraTransform(false, sky::Color::white());
            fx->ShowAura(true, _parent->isGrounded(), c.kiColor);
        }
    }
    waitTime -= dt();
    _parent->UpdateFacingEnemy();
}

void ChargeEnergyStateBase::ExitState() {
    if (FighterEffectSpawner* fx = _parent->effectSpawner) {
        fx->ShowAuraTransform(false, sky::Color::white());
        fx->ShowAura(false, true, sky::Color::white());
    }
}
