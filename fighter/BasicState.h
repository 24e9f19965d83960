// Base of every fighter state. The controller creates one object per state, keeps it for the
// fighter's life and drives it: EnterState on a switch, ExecuteState then CheckNextState every frame.
#pragma once
#include "fighter/ReloadStateParam.h"
#include "fighter/StateID.h"
#include "platform/StateArchive.h"

class BasicState {
public:
    explicit BasicState(StateID id) : stateID_(id) {}
    virtual ~BasicState() = default;
    BasicState(const BasicState&) = delete;
    BasicState& operator=(const BasicState&) = delete;

    StateID ID() const { return stateID_; }

    virtual void LoadData() {}
    virtual void CheckNextState() {}
    virtual void ReloadState(const ReloadStateParam* reloadData) { (void)reloadData; }
    virtual void ExecuteState() {}
    virtual void EnterState() {}
    virtual void ExitState() {}
    virtual bool CanEnterState() { return true; }
    // Saves or restores what the state changes while it runs (not its data from the level).
    virtual void Persist(sky::StateArchive& ar) { (void)ar; }
    // Class name for the automation events ("PlayerIdleState").
    virtual const char* ClassName() const = 0;

protected:
    StateID stateID_;
};

// The placeholder state before the fight starts.
class NullState : public BasicState {
public:
    NullState() : BasicState(StateID::NullStateID) {}
    const char* ClassName() const override { return "NullState"; }
};
