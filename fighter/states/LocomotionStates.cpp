/*
 * Covers standing, flying, the teleport strike and the guard. Movement blends its own velocity
 * toward the wanted direction, hands the step to the move controller and takes back the velocity
 * it reports. The dash pays energy on entry, waits, then jumps beside the opponent. Guarding opens
 * the fighter to that dash through canBeDashAtk, which CanEnterState reads on the opponent.
 */
#include "fighter/states/LocomotionStates.h"

#include <cmath>

#include "fighter/FighterMoveController2D.h"
#include "visuals/FighterEffectSpawner.h"

void IdleStateBase::EnterState() {
    PlayAnim("idle_3_1");
}
void IdleStateBase::ExecuteState() {
    owner_->UpdateFacingEnemy();
}

void MoveStateBase::LoadData() {
    moveSpeed = cur().moveSpd;
}

void MoveStateBase::EnterState() {
    // Picks up the mover's current velocity, so the blend starts from the motion already under
    // way.
    velocity = owner_->moveHandler->velocity;
}

void MoveStateBase::ExecuteState() {
    FighterMoveController2D* mover = owner_->moveHandler;
    sky::Vec2 dir = MoveDirection();
    // The share of the gap closed this frame. At 1/60 s and factor 20 it is 1/3, so a target of
    // 300 gives 100, then about 167. The clamp stops a long frame from overshooting.
    float t = sky::Clamp01(dt() * smoothedMovementFactor);
    velocity.x = sky::Lerp(velocity.x, dir.x * moveSpeed.x, t);
    float opY = owner_->GetOpDirection().y;
    bool towardsOpponent = (opY > 0 && dir.y > 0) || (opY < 0 && dir.y < 0);
    // Closing in vertically is 50 faster than moving away: 300 becomes 350 when the opponent is
    // above and the direction is up.
    float targetY = dir.y * (towardsOpponent ? moveSpeed.y + 50 : moveSpeed.y);
    velocity.y = sky::Lerp(velocity.y, targetY, t);
    mover->move(velocity * dt());
    velocity = mover->velocity;
    owner_->UpdateFacingEnemy();

    FighterEffectSpawner* fx = owner_->effectSpawner;
    bool grounded = mover->isGrounded();
    // Both dust helpers share one cooldown and fire only once it has dropped below zero, so
    // changing direction can't bring dust sooner.
    auto forwardDust = [&](bool flip) {
        if (grounded && fxCooldown < 0) {
            if (fx) fx->SpawnMoveFX(flip);
            fxCooldown = 0.1f;
        }
    };
    auto backDust = [&] {
        if (grounded && fxCooldown < 0) {
            if (fx) fx->SpawnSmokeFX();
            fxCooldown = 0.2f;
        }
    };
    // A tie counts as horizontal. With a zero direction no branch plays anything, and the last
    // animation stays.
    if (std::fabs(dir.x) < std::fabs(dir.y)) {
        if (dir.y > 0)
            PlayAnim("Move_Up");
        else if (dir.y < 0)
            PlayAnim(grounded ? "idle_3_1" : "Move_Down");
    } else if (dir.x > 0) {
        if (owner_->isFacingRight) {
            PlayAnim("Move_Forward");
            forwardDust(false);
        } else {
            PlayAnim("Move_Back");
            backDust();
        }
    } else if (dir.x < 0) {
        if (!owner_->isFacingRight) {
            PlayAnim("Move_Forward");
            forwardDust(true);
        } else {
            PlayAnim("Move_Back");
            backDust();
        }
    }
    if (mover->becameGroundedThisFrame() && fx) fx->SpawnJumpFX();
    if (fxCooldown >= 0) fxCooldown -= dt();
}

void DashStateBase::LoadData() {
    stateData = cur().dashStateData;
}

// Reads the cost from stateData, so LoadData must have run first.
bool DashStateBase::CanEnterState() {
    return owner_->opponent && owner_->opponent->canBeDashAtk && owner_->KI() >= stateData.kiCost;
}

void DashStateBase::EnterState() {
    PlayAnim("Teleport");
    stateTime = 0;
    isAtk = false;
    Sound(SoundIndex::TELEPORT);
    owner_->SetKI(owner_->KI() - stateData.kiCost);
}

// Skips CanEnterState, so the caller has to make sure that the energy covers another dash.
void DashStateBase::ChainDash() {
    // "Teleport" may still be the current animation; restart it so the vanish shows again.
    EnterState();
    owner_->ReportReload(this);
}

void DashStateBase::ExecuteState() {
    // isAtk limits the jump to one per dash. Without an opponent the state only keeps counting
    // time.
    if (!isAtk && stateTime > stateData.waitTime && owner_->opponent) {
        sky::Vec3 opPos = owner_->opponent->node()->position();
        sky::Vec2 offset = owner_->moveHandler->CalDashPosition(opPos.xy());
        // Placed beside the opponent without clamping; the next clamped move pulls it back in.
        owner_->node()->setPosition({opPos.x + offset.x, opPos.y + offset.y, opPos.z});
        owner_->UpdateFacingEnemy();
        // The strike animation follows the side on which the fighter appears: offset (80, 10) is
        // mostly horizontal and to the right, so Atk_Combo_5 plays.
        if (std::fabs(offset.x) > std::fabs(offset.y))
            PlayAnim(offset.x > 0 ? "Atk_Combo_5" : "Atk_Combo_1");
        else
            PlayAnim(offset.y > 0 ? "Atk_Combo_4" : "Atk_Combo_1");
        isAtk = true;
    }
    stateTime += dt();
}

void BlockStateBase::EnterState() {
    Sound(SoundIndex::JUMP);
    PlayAnim("Block");
    // A raised guard is what the teleport strike is for: it goes through any guard.
    owner_->canBeDashAtk = true;
}

void BlockStateBase::ExitState() {
    owner_->canBeDashAtk = false;
}

void BlockStateBase::ReloadState(const ReloadStateParam*) {
    owner_->ForceFacingEnemy();
}
