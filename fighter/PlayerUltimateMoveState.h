// The ultimate beam; taps on the screen push it in a beam struggle.
#pragma once
#include "fighter/PlayerControl.h"
#include "fighter/states/SpecialMoveStates.h"

class PlayerUltimateMoveState : public UltimateMoveStateBase {
public:
    explicit PlayerUltimateMoveState(PlayerControl* parent) : UltimateMoveStateBase(parent) {}
    const char* ClassName() const override { return "PlayerUltimateMoveState"; }

    // The long, faint rumble under the whole move (stopped when the move ends).
    static constexpr float kRumbleSeconds = 10;
    static constexpr int kRumbleAmplitude = 20;

protected:
    void StruggleStep() override;
    void OnEnterExtras() override;
    void OnExitExtras() override;
    void OnStruggleBegun() override;
    void OnStruggleLost() override;

public:
    void Persist(sky::StateArchive& ar) override {
        UltimateMoveStateBase::Persist(ar);
        ar(holdFrames_);
    }

private:
    int holdFrames_ = 0; // frames the push button has been held since the last push
    PlayerControl* player() const { return static_cast<PlayerControl*>(owner_); }
    const InputSampler& input() const { return *player()->inputCtr; }
};
