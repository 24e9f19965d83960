/*
 * Runs three timed actions: a combo lunge, a counter stance and an energy charge that can turn
 * into a transformation. EnterState captures direction and resets timers, then ExecuteState
 * advances by the frame's delta time. Combo and counter also wait for ReloadState, which changes
 * what ExecuteState does next: a landed or blocked blow stops the lunge, and a triggered counter
 * switches from moving to spawning projectiles and effects. Flags set on the fighter, the ghost
 * trail and the auras outlive a frame, so ExitState has to undo them.
 */
#include "fighter/states/AttackStates.h"

#include <cmath>

#include "fighter/FightHost.h"
#include "fighter/FighterMoveController2D.h"
#include "skills/BaseSkill.h"
#include "visuals/FighterEffectSpawner.h"

namespace {
constexpr const char* kComboAnimations[4] = {"Atk_Combo_0", "Atk_Combo_7", "Atk_Combo_2", "Atk_Combo_3"};
}

// An index past the end of this level's list leaves stateData as it was, so a level with fewer
// combo records doesn't read out of bounds.
void AtkComboStateBase::LoadData() {
    const auto& atk = cur().atkData;
    if (size_t(comboIndex) < atk.size()) stateData = atk[size_t(comboIndex)];
}

void AtkComboStateBase::EnterState() {
    stateTime = 0;
    atkSpeed = stateData.spdMax;
    atkDirection = owner_->GetAtkDirection().xy();
    hitOpponent = hitBlocked = false;
    // The mask keeps the lookup inside the four names: index 5 gives 5 & 3 = 1.
    PlayAnim(kComboAnimations[comboIndex & 3]);
    owner_->UpdateFacingEnemy();
    Ghost(true);
    Sound(stateData.atkSound);
}

// A record of another type is ignored, leaving both flags untouched.
void AtkComboStateBase::ReloadState(const ReloadStateParam* reloadData) {
    if (auto* p = dynamic_cast<const AtkReloadParam*>(reloadData)) {
        hitOpponent = p->isHitOP;
        hitBlocked = p->isHitBlock;
    }
}

void AtkComboStateBase::ExecuteState() {
    if (!hitOpponent && !hitBlocked && stateTime < stateData.moveTime) {
        owner_->moveHandler->moveATK(atkDirection * atkSpeed * dt());
        // Friction takes a fixed amount per second here: 600 with friction 1200 is used up in
        // about half a second.
        if (atkSpeed <= 0)
            atkSpeed = 0;
        else
            atkSpeed -= stateData.friction * dt();
    } else {
        Ghost(false);
    }
    stateTime += dt();
}

void AtkComboStateBase::ExitState() {
    // Only a landed blow earns energy, and it is paid on leaving the state. A blocked blow or a
    // miss earns nothing.
    if (hitOpponent && owner_->KI() < cur().maxKI) owner_->SetKI(owner_->KI() + 5);
    Ghost(false);
}

// The templates are registered with the spawner that LaunchProjectile and ShowEffect later draw
// from.
void CounterStateBase::LoadData() {
    stateData = cur().counterStateData;
    if (FighterEffectSpawner* fx = owner_->effectSpawner) {
        for (auto& e : stateData.particleFx)
            fx->RegisterEffect(e.objectTemplate, 1, 1);
        for (auto& p : stateData.projectile)
            fx->RegisterEffect(p.objectTemplate, 1, 1);
    }
}

void CounterStateBase::EnterState() {
    // Stays set through both the stance and the counterattack; ExitState is what clears it.
    owner_->canCounterAtk = true;
    PlayAnim("Counter_prepare");
    Ghost(true);
    Sound(SoundIndex::COUNTER);
    counterActive = false;
    stateTime = 0;
    spawnProjectileIndex = spawnFXIndex = 0;
    counterSpeed = stateData.spd;
    counterDirection = owner_->GetAtkDirection().xy();
}

// The trigger itself is the signal, so the record is not read. Restarting stateTime makes the
// timeCreate values count from the trigger, not from the start of the stance.
void CounterStateBase::ReloadState(const ReloadStateParam*) {
    counterActive = true;
    stateTime = 0;
    PlayAnim("Push");
    Ghost(false);
    owner_->ForceFacingEnemy();
}

void CounterStateBase::ExecuteState() {
    if (!counterActive) {
        if (stateTime < stateData.moveTime) {
            owner_->moveHandler->moveATK(counterDirection * counterSpeed * dt());
            // Friction is a factor applied once per frame here, not an amount per second: with
            // 0.9, a speed of 100 becomes 90, then 81.
            counterSpeed *= stateData.friction;
        } else {
            Ghost(false);
        }
    } else {
        // spawnProjectileIndex is the first entry not yet launched. With times 0.1 and 0.3, entry
        // 0 goes out once stateTime passes 0.1 and raises the index to 1, which blocks it from
        // then on; entry 1 follows after 0.3. This relies on the list being sorted by rising
        // timeCreate.
        for (size_t i = 0; i < stateData.projectile.size(); ++i)
            if (stateData.projectile[i].timeCreate < stateTime && spawnProjectileIndex <= int(i)) {
                LaunchProjectile(stateData.projectile[i]);
                ++spawnProjectileIndex;
            }
        for (size_t i = 0; i < stateData.particleFx.size(); ++i)
            if (stateData.particleFx[i].timeCreate < stateTime && spawnFXIndex <= int(i)) {
                ShowEffect(stateData.particleFx[i]);
                ++spawnFXIndex;
            }
    }
    stateTime += dt();
}

void CounterStateBase::LaunchProjectile(const Projectile& p) {
    if (!owner_->effectSpawner) return;
    sky::Node* obj = owner_->effectSpawner->SpawnEffect(p.objectTemplate);
    if (!obj) return;
    obj->setPosition(owner_->CalculateSpawnPosition(p.offset));
    obj->setRight(owner_->GetAtkDirection());
    if (auto* skill = obj->GetComponent<BaseSkill>()) skill->StartSkill(owner_);
}

void CounterStateBase::ShowEffect(const ParticleEffect& e) {
    if (!owner_->effectSpawner) return;
    sky::Node* obj = owner_->effectSpawner->SpawnEffect(e.objectTemplate);
    if (!obj) return;
    obj->setPosition(owner_->CalculateSpawnPosition(e.offset));
    sky::Vec3 d = owner_->GetAtkDirection();
    // Turns the attack direction into a roll around z: straight up (0, 1) gives 90 degrees,
    // straight left (-1, 0) gives 180.
    obj->setEulerAngles({0, 0, std::atan2(d.y, d.x) * sky::kRad2Deg});
}

void CounterStateBase::ExitState() {
    owner_->canCounterAtk = false;
    Ghost(false);
}

// Three cases: below full energy, recharge after a wait; full at the top power level, just idle;
// full below the top level, pay 50 energy and transform.
void ChargeEnergyStateBase::EnterState() {
    isMaxKi = false;
    const CharacterInfo* c = &cur();
    if (owner_->KI() < c->maxKI) {
        PlayAnim("buff_power_2_1_2");
        waitTime = c->chargeEnergyData.waitTime;
        isActiveCharge = false;
    } else if (owner_->isMaxPowerLevel()) {
        isMaxKi = true;
        PlayAnim("idle_3_1");
    } else {
        owner_->SetKI(owner_->KI() - 50);
        owner_->PowerUpLevel();
        // PowerUpLevel changes which record cur() returns, so it is fetched again. Colour and
        // transformTime below belong to the new level.
        c = &cur();
        if (owner_->effectSpawner) owner_->effectSpawner->ShowAuraTransform(true, c->kiColor);
        PlayAnim("Tranform_1_1");
        Sound(SoundIndex::TRANSFORM);
        if (owner_->effectSpawner) owner_->effectSpawner->ActiveSuperAuraFX();
        waitTime = c->chargeEnergyData.transformTime;
        isActiveCharge = false;
    }
}

void ChargeEnergyStateBase::ExecuteState() {
    const CharacterInfo& c = cur();
    FighterEffectSpawner* fx = owner_->effectSpawner;
    if (isMaxKi) {
        owner_->UpdateFacingEnemy();
        return;
    }
    if (isActiveCharge) {
        if (owner_->KI() < c.maxKI) {
            owner_->SetKI(owner_->KI() + c.chargeEnergyData.recoverySpd * dt());
        } else {
            isMaxKi = true;
            if (fx) fx->ShowAura(false, true, sky::Color::white());
            PlayAnim("idle_3_1");
        }
        owner_->UpdateFacingEnemy();
        return;
    }
    // Wind-up and transformation both end here. Recharging begins on the next frame, up to the
    // maxKI of the level now current.
    if (waitTime < 0) {
        isActiveCharge = true;
        FightHost::Current().Shake(true);
        PlayAnim("buff_power_2_1_2");
        if (fx) {
            fx->ShowAuraTransform(false, sky::Color::white());
            fx->ShowAura(true, owner_->isGrounded(), c.kiColor);
        }
    }
    waitTime -= dt();
    owner_->UpdateFacingEnemy();
}

// Leaving can happen during the transformation or the recharge, so both auras are switched off
// whichever was showing.
void ChargeEnergyStateBase::ExitState() {
    if (FighterEffectSpawner* fx = owner_->effectSpawner) {
        fx->ShowAuraTransform(false, sky::Color::white());
        fx->ShowAura(false, true, sky::Color::white());
    }
}
