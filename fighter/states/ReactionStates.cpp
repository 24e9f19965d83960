/*
 * Moves and animates a fighter who has been hit, knocked out or has won. Entering a state picks
 * the animation and starting values, then ExecuteState moves the fighter through moveHandler frame
 * by frame. The two hit states use the same clock and push speed from their base: SlowPush wears
 * the speed down, and CheckNextState goes to idle once stunTime has passed. The knock-out and
 * victory states work out their own fall and change pose on touching the ground.
 */
#include "fighter/states/ReactionStates.h"

#include "fighter/FightHost.h"
#include "fighter/FighterMoveController2D.h"

namespace {
void MarkLanded() {
    FightHost::Current().FighterFell();
}
} // namespace

void HitStateBase::CheckNextState() {
    if (_runStateTime > hitData.stunTime) Go(_parent->states.idle);
}

// Takes off a share of the speed, so the push fades fast at first and then gently: with friction 2
// and dt 0.05, 100 becomes 90, then 81. If a long frame takes it below zero, the next call sets it
// to 0.
void HitStateBase::SlowPush() {
    if (_hitSpeed > 0)
        _hitSpeed -= hitData.friction * _hitSpeed * dt();
    else
        _hitSpeed = 0;
}

void HitNormalStateBase::Arm() {
    _parent->ForceFacingEnemy();
    if (hitData.hitDirection == HitDirection::Vertical)
        PlayAnim("Hit_Normal_0");
    else if (hitData.hitDirection == HitDirection::Horizontal)
        PlayAnim("Hit_Normal_1");
    hitDirection = -_parent->GetOpDirection().xy();
    _runStateTime = 0;
    _hitSpeed = hitData.pushForce;
}

void HitNormalStateBase::ExecuteState() {
    if (_runStateTime < hitData.moveTime) {
        _parent->moveHandler->move(hitDirection * _hitSpeed * dt());
        SlowPush();
    }
    _runStateTime += dt();
}

void HitHardStateBase::EnterState() {
    _parent->canBeDashAtk = true;
    _parent->ForceFacingEnemy();
    PlayAnim("Hit_Normal_1");
    Ghost(true);
    _runStateTime = 0;
    _hitSpeed = hitData.pushForce;
    hitDirection = -_parent->GetOpDirection().xy();
}

void HitHardStateBase::ReloadState(const ReloadStateParam*) {
    _parent->ForceFacingEnemy();
    Ghost(true);
    PlayAnim("Hit_Normal_1");
    _parent->UpdateFacingEnemy();
    hitDirection = -_parent->GetOpDirection().xy();
    _runStateTime = 0;
    _hitSpeed = hitData.pushForce;
}

void HitHardStateBase::ExecuteState() {
    FighterMoveController2D* mover = _parent->moveHandler;
    if (_runStateTime < hitData.moveTime) {
        // Each contact turns only its own axis, and does so before the move, so this frame's step
        // already goes the new way.
        if (mover->hitWall()) hitDirection.x = -hitDirection.x;
        if (mover->hitSky()) hitDirection.y = -hitDirection.y;
        if (mover->becameGroundedThisFrame()) {
            hitDirection.x = 0;
            PlayAnim("Hit_die");
            _parent->UpdateFacingEnemy();
            _parent->canBeDashAtk = false;
            Sound(SoundIndex::GROUND_SMASH);
        }
        mover->move(hitDirection * _hitSpeed * dt());
        SlowPush();
    } else {
        Ghost(false);
    }
    _runStateTime += dt();
}

// Another state can cut in before moveTime has run out, so the ghost and the dash-attack flag have
// to be cleared here as well.
void HitHardStateBase::ExitState() {
    _parent->canBeDashAtk = false;
    Ghost(false);
}

void DeadStateBase::EnterState() {
    if (_parent->isGrounded()) {
        PlayAnim("Hit_die");
        _parent->UpdateFacingEnemy();
        Sound(SoundIndex::GROUND_SMASH);
        MarkLanded();
    } else {
        Ghost(true);
        PlayAnim("Hit_die");
        // Thrown backwards, against the facing side. Friction of 300 a second in ExecuteState
        // brings 500 down to 0 after about 1.7 seconds in the air.
        _velocity.x = _parent->isFacingRight ? -500.0f : 500.0f;
    }
}

void DeadStateBase::Landed() {
    Ghost(false);
    PlayAnim("Hit_die");
    _parent->UpdateFacingEnemy();
    Sound(SoundIndex::GROUND_SMASH);
    MarkLanded();
}

void DeadStateBase::ExecuteState() {
    FighterMoveController2D* mover = _parent->moveHandler;
    if (!mover->isGrounded()) {
        _velocity.y -= gravity * dt();
        _velocity.x = sky::MoveTowards(_velocity.x, 0, friction * dt());
        mover->move(_velocity * dt());
        // The next step builds on the velocity the mover reports after the move, not on the one
        // asked for.
        _velocity = mover->velocity;
    }
    if (mover->becameGroundedThisFrame()) Landed();
}

void WinStateBase::EnterState() {
    RecordOutcome();
    _parent->StopFacingEnemy();
    PlayAnim(_parent->isGrounded() ? "Tranform_2_2" : "Move_Down");
}

void WinStateBase::ExecuteState() {
    FighterMoveController2D* mover = _parent->moveHandler;
    if (!mover->isGrounded()) {
        _velocity.y -= gravity * dt();
        mover->move(_velocity * dt());
        _velocity = mover->velocity;
    }
    if (mover->becameGroundedThisFrame()) PlayAnim("Tranform_2_2");
}
