// Reeling from a normal or broken hit; the hit cancels the AI's intention and pending action. A hit
// that lands when a run of stuns (each hit landing during, or just after, the last stun) has held
// the opponent for longer than its profile's cap ends the run in a guard, so a slow opponent is
// not held for ever by one combo after another.
#pragma once
#include "fighter/FightHost.h"
#include "fighter/states/ReactionStates.h"
#include "opponent/NpcControl.h"
#include "platform/Engine.h"

class NPCHitNormalState : public HitNormalStateBase {
public:
    // A new stun this soon after the last one ended still belongs to the same run.
    static constexpr float kChainGap = 0.35f;

    explicit NPCHitNormalState(NpcControl* parent) : HitNormalStateBase(parent) {}
    const char* ClassName() const override { return "NPCHitNormalState"; }
    void EnterState() override {
        HitNormalStateBase::EnterState();
        const float now = float(FightHost::Current().FightTime());
        if (now - lastExit_ > kChainGap) chainStart_ = now;
        NoteHit();
        ai()->ForceStopTask();
    }
    void ReloadState(const ReloadStateParam* p) override {
        HitNormalStateBase::ReloadState(p);
        NoteHit();
    }
    void Persist(sky::StateArchive& ar) override {
        HitNormalStateBase::Persist(ar);
        ar(chainStart_, lastExit_, breakFree_);
    }
    void ExitState() override {
        HitNormalStateBase::ExitState();
        lastExit_ = float(FightHost::Current().FightTime());
    }
    void CheckNextState() override {
        if (owner_->isDead()) return Go(owner_->states.dead);
        if (breakFree_) {
            breakFree_ = false;
            lastExit_ = -1e9f; // the guard starts the next run afresh
            ai()->BreakFree();
            return;
        }
        if (stateTime > hitData.stunTime) ai()->EndCurrentTask();
    }

private:
    void NoteHit() {
        const float cap = ai()->StunChainCap();
        breakFree_ = cap > 0 && float(FightHost::Current().FightTime()) - chainStart_ > cap;
    }
    AIControl* ai() const { return static_cast<NpcControl*>(owner_)->aiControl; }
    float chainStart_ = 0;
    float lastExit_ = -1e9f;
    bool breakFree_ = false;
};
