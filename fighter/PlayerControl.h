// The fighter driven by the human player: builds the fighter and its states, samples the controls
// every frame, applies the boosters and the difficulty to its health, and hands over to the battle
// flow when it is knocked out or wins.
#pragma once
#include <array>
#include <memory>

#include "fighter/FighterControl.h"
#include "fighter/InputManager.h"

class PlayerControl : public FighterControl {
public:
    std::unique_ptr<InputManager> inputCtr;

    PlayerControl();
    ~PlayerControl() override;

    void InitFighter(const std::vector<CharacterInfo>& levels) override;
    void LoadLevelPower();
    void OnDead() override;
    void OnWin() override;
    const char* SideName() const override { return "player"; }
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
    void OnStateEntered(StateID id) override;
    int ScaleDamage(int damage) const override;
    float HpBoostFactor() const override;
    void HitFeedback() override;
};
