/*
 * Plays out what happens to a fighter after a blow or at the end of the fight. Hit states read
 * hitData, which must be filled before entry or reload, push the fighter away from the opponent
 * and return to idle once the stun is over. The knock-out and victory states integrate their own
 * gravity until the mover reports ground.
 */
#include "fighter/states/ReactionStates.h"

#include "fighter/FightHost.h"
#include "fighter/FighterMoveController2D.h"

namespace {
void MarkLanded() {
    FightHost::Current().FighterFell();
}
} // namespace

// Stun and push run on separate times: with moveTime 0.3 and stunTime 0.5, the fighter reels on
// the spot for the last 0.2 s.
void HitStateBase::CheckNextState() {
    if (stateTime > hitData.stunTime) Go(owner_->states.idle);
}

// The loss is proportional to speed, so the push fades out smoothly: 600 with friction 5 and a
// 0.02 s frame loses 60.
void HitStateBase::SlowPush() {
    if (hitSpeed > 0)
        hitSpeed -= hitData.friction * hitSpeed * dt();
    else
        hitSpeed = 0;
}

// Shared by entry and reload, so another blow during the stun restarts the push and the stun from
// zero.
void HitNormalStateBase::Arm() {
    owner_->ForceFacingEnemy();
    if (hitData.hitDirection == HitDirection::Vertical)
        PlayAnim("Hit_Normal_0");
    else if (hitData.hitDirection == HitDirection::Horizontal)
        PlayAnim("Hit_Normal_1");
    // Opposite to the opponent: one standing at (1, 0) pushes the fighter toward (-1, 0).
    hitDirection = -owner_->GetOpDirection().xy();
    stateTime = 0;
    hitSpeed = hitData.pushForce;
}

void HitNormalStateBase::ExecuteState() {
    if (stateTime < hitData.moveTime) {
        owner_->moveHandler->move(hitDirection * hitSpeed * dt());
        SlowPush();
    }
    stateTime += dt();
}

void HitHardStateBase::EnterState() {
    // A fighter in flight can be followed up with a dash until it touches the ground or leaves
    // this state.
    owner_->canBeDashAtk = true;
    owner_->ForceFacingEnemy();
    PlayAnim("Hit_Normal_1");
    Ghost(true);
    stateTime = 0;
    hitSpeed = hitData.pushForce;
    hitDirection = -owner_->GetOpDirection().xy();
}

// A new hard hit restarts the flight. canBeDashAtk is left alone, so a fighter that has already
// hit the ground stays closed to dashes.
void HitHardStateBase::ReloadState(const ReloadStateParam*) {
    owner_->ForceFacingEnemy();
    Ghost(true);
    PlayAnim("Hit_Normal_1");
    owner_->UpdateFacingEnemy();
    hitDirection = -owner_->GetOpDirection().xy();
    stateTime = 0;
    hitSpeed = hitData.pushForce;
}

void HitHardStateBase::ExecuteState() {
    FighterMoveController2D* mover = owner_->moveHandler;
    if (stateTime < hitData.moveTime) {
        // Bounces by mirroring one axis: (0.8, 0.6) becomes (-0.8, 0.6) at a wall. It is done
        // before the move so that this frame's step already uses the new direction.
        if (mover->hitWall()) hitDirection.x = -hitDirection.x;
        if (mover->hitSky()) hitDirection.y = -hitDirection.y;
        if (mover->becameGroundedThisFrame()) {
            hitDirection.x = 0;
            PlayAnim("Hit_die");
            owner_->UpdateFacingEnemy();
            owner_->canBeDashAtk = false;
            Sound(SoundIndex::GROUND_SMASH);
        }
        mover->move(hitDirection * hitSpeed * dt());
        SlowPush();
    } else {
        Ghost(false);
    }
    stateTime += dt();
}

void HitHardStateBase::ExitState() {
    owner_->canBeDashAtk = false;
    Ghost(false);
}

// On the ground the fall is reported at once; in the air the body is thrown backwards and Landed
// reports it later.
void DeadStateBase::EnterState() {
    if (owner_->isGrounded()) {
        PlayAnim("Hit_die");
        owner_->UpdateFacingEnemy();
        Sound(SoundIndex::GROUND_SMASH);
        MarkLanded();
    } else {
        Ghost(true);
        PlayAnim("Hit_die");
        velocity.x = owner_->isFacingRight ? -500.0f : 500.0f;
    }
}

void DeadStateBase::Landed() {
    Ghost(false);
    PlayAnim("Hit_die");
    owner_->UpdateFacingEnemy();
    Sound(SoundIndex::GROUND_SMASH);
    MarkLanded();
}

void DeadStateBase::ExecuteState() {
    FighterMoveController2D* mover = owner_->moveHandler;
    if (!mover->isGrounded()) {
        velocity.y -= gravity * dt();
        // Air drag is linear: 500 at 300 per second reaches zero in about 1.7 s and can't reverse.
        velocity.x = sky::MoveTowards(velocity.x, 0, friction * dt());
        mover->move(velocity * dt());
        velocity = mover->velocity;
    }
    // Tested after the move, so touching down is handled in the same frame.
    if (mover->becameGroundedThisFrame()) Landed();
}

void WinStateBase::EnterState() {
    // The outcome is recorded on entry, before any falling, so it doesn't depend on the winner
    // reaching the ground.
    RecordOutcome();
    owner_->StopFacingEnemy();
    PlayAnim(owner_->isGrounded() ? "Tranform_2_2" : "Move_Down");
}

void WinStateBase::ExecuteState() {
    FighterMoveController2D* mover = owner_->moveHandler;
    if (!mover->isGrounded()) {
        velocity.y -= gravity * dt();
        mover->move(velocity * dt());
        velocity = mover->velocity;
    }
    if (mover->becameGroundedThisFrame()) PlayAnim("Tranform_2_2");
}
