/*
 * Drives the energy blast, the strong dash attack and the ultimate beam. Each copies its tuning
 * from the current power level in LoadData, and CanEnterState and EnterState of the two energy
 * moves then rely on that copy for the cost. ExecuteState spawns effects when stateTime passes
 * their times, while ReloadState brings news from outside, such as a landed blow or the beam's
 * fate. The ultimate owns the effects it keeps in two lists and must return them to the spawner
 * when it ends.
 */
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
    if (FighterEffectSpawner* fx = owner_->effectSpawner) {
        // The blast reserves more instances than the ultimate's single one.
        fx->RegisterEffect(stateData.projectile.objectTemplate, 5, 5);
        fx->RegisterEffect(stateData.particleFx.objectTemplate, 3, 3);
    }
}

bool NormalMoveStateBase::CanEnterState() {
    return owner_->KI() >= stateData.kiCost;
}

void NormalMoveStateBase::EnterState() {
    // The cost is taken without a check here; CanEnterState must have passed first.
    owner_->SetKI(owner_->KI() - stateData.kiCost);
    owner_->ForceFacingEnemy();
    Sound(SoundIndex::NORMAL_SKILL);
    PlayAnim(isLeftHand ? "Normal_Skill_0" : "Normal_Skill_1");
    isSpawnParticle = isSpawnProjectile = false;
    stateTime = 0;
}

void NormalMoveStateBase::ExecuteState() {
    // Time advances before the spawner check, so the move still reaches endTime on a fighter
    // without one.
    stateTime += dt();
    FighterEffectSpawner* fx = owner_->effectSpawner;
    if (!fx) return;
    if (stateTime > stateData.particleFx.timeCreate && !isSpawnParticle) {
        if (sky::Node* obj = fx->SpawnEffect(stateData.particleFx.objectTemplate)) {
            obj->setPosition(owner_->CalculateSpawnPosition(stateData.particleFx.offset));
            obj->setRight(owner_->GetOpDirection());
            FighterEffectSpawner::Tint(obj, owner_->currentPowerData().kiColor);
        }
        // Set even when the spawn returned nothing, so a failed spawn isn't retried every frame.
        isSpawnParticle = true;
    }
    if (stateTime > stateData.projectile.timeCreate && !isSpawnProjectile) {
        if (sky::Node* obj = fx->SpawnEffect(stateData.projectile.objectTemplate)) {
            obj->setPosition(owner_->CalculateSpawnPosition(stateData.projectile.offset));
            obj->setRight(owner_->GetOpDirection());
            // Position and heading are set before StartSkill, so the skill starts from its final
            // placement.
            if (auto* skill = obj->GetComponent<BaseSkill>()) skill->StartSkill(owner_);
        }
        isSpawnProjectile = true;
    }
}

void NormalMoveStateBase::CheckNextState() {
    if (stateTime > stateData.endTime) Go(owner_->states.idle);
}

void NormalMoveStateBase::ExitState() {
    // Swapped on leaving, so the next blast uses the other hand even if this one was cut short.
    isLeftHand = !isLeftHand;
}

void SuperMoveStateBase::LoadData() {
    stateData = cur().superMoveData;
}

void SuperMoveStateBase::EnterState() {
    stateTime = 0;
    pushSpeed = stateData.spdMax;
    atkDirection = owner_->GetAtkDirection().xy();
    hitOpponent = false;
    PlayAnim("Atk_Strong_Dash");
    Ghost(true);
    Sound(stateData.pushSound);
    ShakeShort();
}

// A landed blow ends the dash and restarts the clock. The strike is then timed by endAtkTime
// alone: a hit at 0.2 s with endAtkTime 0.5 ends the move about 0.7 s after it began.
void SuperMoveStateBase::ReloadState(const ReloadStateParam*) {
    hitOpponent = true;
    stateTime = 0;
    Ghost(false);
    PlayAnim("Atk_Strong_1");
    Sound(stateData.atkSound);
}

void SuperMoveStateBase::ExecuteState() {
    if (!hitOpponent && stateTime < stateData.moveTime) {
        owner_->moveHandler->moveATK(atkDirection * pushSpeed * dt());
        if (pushSpeed <= 0)
            pushSpeed = 0;
        else
            pushSpeed -= stateData.friction * pushSpeed * dt();
    } else {
        Ghost(false);
    }
    stateTime += dt();
}

void SuperMoveStateBase::CheckNextState() {
    // Only one limit applies at a time: endAtkTime after a hit, endMoveTime for a miss.
    if ((hitOpponent && stateTime > stateData.endAtkTime) ||
        (!hitOpponent && stateTime > stateData.endMoveTime))
        Go(owner_->states.idle);
}

void SuperMoveStateBase::ExitState() {
    Ghost(false);
}

void UltimateMoveStateBase::LoadData() {
    stateData = cur().ultimateMoveData;
    if (FighterEffectSpawner* fx = owner_->effectSpawner) {
        for (auto& e : stateData.prepareFx)
            fx->RegisterEffect(e.objectTemplate, 1, 1);
        for (auto& e : stateData.auraFx)
            fx->RegisterEffect(e.objectTemplate, 1, 1);
        fx->RegisterEffect(stateData.projectile.objectTemplate, 1, 1);
    }
}

bool UltimateMoveStateBase::CanEnterState() {
    return owner_->KI() >= stateData.kiCost;
}

void UltimateMoveStateBase::EnterState() {
    owner_->ForceFacingEnemy();
    owner_->SetKI(owner_->KI() - stateData.kiCost);
    Sound(SoundIndex::FINAL_SKILL_CHARGE);
    PlayAnim("Skill_Ultimate_1");
    // Aim is fixed here. The effects and the beam all use this direction, even if the opponent
    // moves during the charge.
    atkDirection = owner_->GetOpDirection();
    stateTime = 0;
    spawnPrepareFxIndex = spawnAuraFxIndex = 0;
    isSpawnProjectile = false;
    hitUltimateMove = false;
    superSkill = nullptr;
    // Runs last, so the subclass finds every field already reset.
    OnEnterExtras();
}

void UltimateMoveStateBase::ShowEffect(const ParticleEffect& e, std::vector<sky::Node*>& keep) {
    if (!owner_->effectSpawner) return;
    sky::Node* obj = owner_->effectSpawner->SpawnEffect(e.objectTemplate);
    if (!obj) return;
    obj->setPosition(owner_->CalculateSpawnPosition(e.offset));
    obj->setRight(atkDirection);
    FighterEffectSpawner::Tint(obj,
                               owner_->currentPowerData().kiColor); // the charge glows in the level's colour
    // Effects that remove themselves are not kept. Holding them would let ExitState despawn a node
    // that is already gone or in use again.
    if (!e.isAutoDestroy) keep.push_back(obj);
}

void UltimateMoveStateBase::LaunchBeam() {
    // Recorded before the spawner check, so the launch frame is known even if no beam appears.
    launchFrame = FightHost::Current().FightFrame();
    Sound(SoundIndex::FINAL_SKILL_LAUNCH);
    FighterEffectSpawner* fx = owner_->effectSpawner;
    if (!fx) return;
    if (sky::Node* obj = fx->SpawnEffect(stateData.projectile.objectTemplate)) {
        obj->setPosition(owner_->CalculateSpawnPosition(stateData.projectile.offset));
        obj->setRight(atkDirection);
        superSkill = obj->GetComponent<BaseSkill>();
        if (superSkill) superSkill->StartSkill(owner_);
        // The beam joins the aura list so that ExitState takes it away with the other kept
        // effects.
        if (!stateData.projectile.isAutoDestroy) auraFxSpawn.push_back(obj);
    }
    // The charge effects give way to the beam. The list is emptied right after, otherwise
    // ExitState would despawn the same nodes again.
    fx->DespawnEffects(prepareFxSpawn);
    prepareFxSpawn.clear();
}

void UltimateMoveStateBase::ExecuteState() {
    if (stateTime < stateData.chargeEnergyTime) {
        // canBeDashAtk still holds last frame's value here, so the opponent is alerted only as the
        // charge window opens. Setting the flag first would silence the alert.
        if (!owner_->canBeDashAtk && owner_->opponent) owner_->opponent->AlertUltimateMove();
        owner_->canBeDashAtk = true;
    } else {
        // Once charging is over, the dash can no longer target this fighter.
        owner_->canBeDashAtk = false;
    }
    // Same scheme as the counter's projectiles: the index counts effects already shown, so
    // prepareFx and auraFx must be sorted by rising timeCreate.
    for (size_t i = 0; i < stateData.prepareFx.size(); ++i)
        if (stateData.prepareFx[i].timeCreate < stateTime && spawnPrepareFxIndex <= int(i)) {
            ShowEffect(stateData.prepareFx[i], prepareFxSpawn);
            ++spawnPrepareFxIndex;
        }
    for (size_t i = 0; i < stateData.auraFx.size(); ++i)
        if (stateData.auraFx[i].timeCreate < stateTime && spawnAuraFxIndex <= int(i)) {
            ShowEffect(stateData.auraFx[i], auraFxSpawn);
            ++spawnAuraFxIndex;
        }
    if (stateData.projectile.timeCreate < stateTime && !isSpawnProjectile) {
        LaunchBeam();
        // Set whether or not a beam was created, so the launch, its sound and the shake come once
        // per move.
        isSpawnProjectile = true;
        ShakeShort();
    }
    // Runs every frame once the beams have met, until the state ends; the subclass decides there
    // when to push.
    if (hitUltimateMove) StruggleStep();
    stateTime += dt();
}

void UltimateMoveStateBase::PushBeam() {
    // The beam can be destroyed while this state still holds its pointer, so both checks come
    // before the push.
    if (superSkill && !superSkill->IsDestroyed()) superSkill->OwnerPushSpeed(stateData.pushSpeed);
}

void UltimateMoveStateBase::ReloadState(const ReloadStateParam* reloadData) {
    auto* p = dynamic_cast<const SuperSkillReloadParam*>(reloadData);
    if (!p) return;
    // The order gives a lost struggle priority over a plain end, and an end over a hit. A record
    // with both isLosehitFight and isEndSkill set is handled as a loss.
    if (p->isLosehitFight) {
        OnStruggleLost();
        if (const HitData* lose = owner_->GetHitData(HitDataIndexName::ULTIMATE_MOVE_LOSE)) {
            HitData copy = *lose; // the intake may reload states that hold records of this level
            owner_->OnGetHit(copy, {0, 0, 0});
        } else {
            sky::Log::Error("No hit record ULTIMATE_MOVE_LOSE for a lost beam struggle");
            // Without this fallback the fighter would be stuck: hitUltimateMove has turned off the
            // timeout in CheckNextState.
            Go(owner_->states.idle);
        }
    } else if (p->isEndSkill) {
        Go(owner_->states.idle);
    } else if (p->isHitSuperSkill) {
        // From here the beam's reports decide when the move ends, no longer endTime.
        hitUltimateMove = true;
        OnStruggleBegun();
    }
}

void UltimateMoveStateBase::CheckNextState() {
    // A struggle may last longer than endTime, so the timeout covers only a beam that met nothing.
    if (!hitUltimateMove && stateTime > stateData.endTime) Go(owner_->states.idle);
}

void UltimateMoveStateBase::ExitState() {
    owner_->canBeDashAtk = false;
    if (FighterEffectSpawner* fx = owner_->effectSpawner) {
        // Despawning needs the nodes, so it comes before the lists are cleared. Without a spawner
        // the lists are still emptied, leaving no stale pointers for the next use.
        fx->DespawnEffects(auraFxSpawn);
        fx->DespawnEffects(prepareFxSpawn);
    }
    auraFxSpawn.clear();
    prepareFxSpawn.clear();
    superSkill = nullptr;
    OnExitExtras();
}

void UltimateMoveStateBase::Persist(sky::StateArchive& ar) {
    // Saving and loading run through the same calls, so the order of fields and lists defines the
    // format. stateData is not included and must come from LoadData.
    ar(stateTime, isSpawnProjectile, spawnPrepareFxIndex, spawnAuraFxIndex, atkDirection, hitUltimateMove,
       launchFrame);
    // The effects and the beam are instances of the battle's effect pool: saved as their places.
    sky::SpawnPool* pool = owner_->effectSpawner ? owner_->effectSpawner->effectPool : nullptr;
    sky::SpawnPool::PersistInstances(pool, ar, prepareFxSpawn);
    sky::SpawnPool::PersistInstances(pool, ar, auraFxSpawn);
    sky::Node* beam = superSkill ? superSkill->node() : nullptr;
    sky::SpawnPool::PersistInstance(pool, ar, beam);
    // The archive restores the beam's node, not its skill, so the component is looked up again. No
    // node means no beam, and PushBeam then does nothing.
    if (ar.loading()) superSkill = beam ? beam->GetComponent<BaseSkill>() : nullptr;
}
