// Base of the states shared by both sides: the controller link and small helpers.
#pragma once
#include "fighter/BasicState.h"
#include "fighter/FighterControl.h"
#include "platform/Engine.h"

class FighterState : public BasicState {
public:
    FighterState(StateID id, FighterControl* parent) : BasicState(id), owner_(parent) {}

protected:
    static float dt() { return sky::Time().deltaTime; }
    const CharacterInfo& cur() const { return owner_->currentPowerData(); }
    void Go(BasicState* s) { owner_->ChangeState(s); }
    void PlayAnim(const char* name);
    void Sound(SoundIndex s);
    void Ghost(bool on);
    FighterControl* owner_;
};
