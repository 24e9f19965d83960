// Base of the states shared by both sides: the controller link and small helpers.
#pragma once
#include "fighter/BasicState.h"
#include "fighter/FighterControl.h"
#include "platform/Engine.h"

class FighterState : public BasicState {
public:
    FighterState(StateID id, FighterControl* parent) : BasicState(id), _parent(parent) {}

protected:
    static float dt() { return sky::Time().deltaTime; }
    const CharacterInfo& cur() const { return _parent->currentPowerData(); }
    void Go(BasicState* s) { _parent->ChangeState(s); }
    void PlayAnim(const char* name);
    void Sound(SoundIndex s);
    void Ghost(bool on);
    FighterControl* _parent;
};
