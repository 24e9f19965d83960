/*
 * Wraps animation, sound and ghost trail so that states can call them on a fighter lacking that
 * component; the trail takes the current power level's colour.
 */
#include "fighter/states/FighterState.h"

#include "audio/AudioHandle.h"
#include "visuals/FighterAnimator.h"
#include "visuals/GhostEffect.h"

void FighterState::PlayAnim(const char* name) {
    if (owner_->animator) owner_->animator->Play(name);
}

void FighterState::Sound(SoundIndex s) {
    if (owner_->audioHandle) owner_->audioHandle->PlaySound(s);
}

void FighterState::Ghost(bool on) {
    if (!owner_->ghostEffect) return;
    if (on)
        owner_->ghostEffect->RunGhostFx(cur().ghostColor);
    else
        owner_->ghostEffect->StopGhostFx();
}
