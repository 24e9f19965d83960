#include "fighter/states/FighterState.h"

#include "audio/AudioHandle.h"
#include "visuals/FighterAnimator.h"
#include "visuals/GhostEffect.h"

void FighterState::PlayAnim(const char* name) {
    if (_parent->animator) _parent->animator->Play(name);
}

void FighterState::Sound(SoundIndex s) {
    if (_parent->audioHandle) _parent->audioHandle->PlaySound(s);
}

void FighterState::Ghost(bool on) {
    if (!_parent->ghostEffect) return;
    if (on)
        _parent->ghostEffect->RunGhostFx(cur().ghostColor);
    else
        _parent->ghostEffect->StopGhostFx();
}
