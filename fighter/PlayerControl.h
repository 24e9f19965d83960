// The fighter driven by the human player: builds the fighter and its states, samples the controls
// every frame, applies the boosters and the difficulty to its health, and hands over to the battle
// flow when it is knocked out or wins.
#pragma once
#include <array>
#include <memory>

#include "fighter/FighterControl.h"
#include "fighter/InputSampler.h"

class PlayerControl : public FighterControl {
public:
    std::unique_ptr<InputSampler> inputCtr;
    // Which side a person plays it on: 0 the left fighter (player 1), 1 the right one (player 2,
    // in a fight of two people on one machine). Set by the template.
    int side = 0;

    PlayerControl();
    ~PlayerControl() override;

    void InitFighter(const std::vector<CharacterInfo>& levels) override;
    void LoadLevelPower();
    void OnDead() override;
    void OnWin() override;
    const char* SideName() const override { return side == 0 ? "player" : "player2"; }
    void Reflect(sky::Fields& f) override;
    void MoveRefused(const char* why) override;
    void GuardBroken() override;
    void PersistDriver(sky::StateArchive& ar) override {
        if (inputCtr) inputCtr->Persist(ar);
    }
    bool HumanDriven() const override { return true; }
    // Whether the settings allow vibration.
    static bool VibrateOn();

protected:
    void StepFrame() override;
    void ReadControlsWhileHeld() override;
    void OnStateEntered(StateID id) override;
    int ScaleDamage(int damage) const override;
    float HpBoostFactor() const override;
    void HitFeedback() override;
    bool FeelsHits() const override { return true; }

private:
    // This frame's record: handed in by whoever steps the fight (a replay, a rewind, online
    // play), else read from this side's devices; either way the fight learns what the side read.
    FighterInput ReadControls();
};
