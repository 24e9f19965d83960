// The fighter driven by the human player: builds the fighter and its states, samples the controls
// every frame, applies the boosters and the difficulty to its health, and hands over to the battle
// flow when it is knocked out or wins.
#pragma once
#include <array>
#include <memory>

#include "fighter/FighterControl.h"
#include "fighter/InputManager.h"

class PlayerIdleState;
class PlayerMoveState;
class PlayerAtkComboState;
class PlayerDashState;
class PlayerBlockState;
class PlayerCounterState;
class PlayerChargeEnergyState;
class PlayerNormalMoveState;
class PlayerUltimateMoveState;
class PlayerSuperMoveState;
class PlayerHitNormalState;
class PlayerHitHardState;
class PlayerDeadState;
class PlayerWinState;

class PlayerControl : public FighterControl {
public:
    std::unique_ptr<InputManager> inputCtr;
    PlayerIdleState* idleState = nullptr;
    PlayerMoveState* moveState = nullptr;
    std::array<PlayerAtkComboState*, 6> atkComboState{};
    PlayerDashState* dashState = nullptr;
    PlayerBlockState* blockState = nullptr;
    PlayerCounterState* counterState = nullptr;
    PlayerChargeEnergyState* chargeEnergyState = nullptr;
    PlayerNormalMoveState* normalMoveState = nullptr;
    PlayerUltimateMoveState* ultimateMoveState = nullptr;
    PlayerSuperMoveState* superMoveState = nullptr;
    PlayerHitNormalState* hitNormalState = nullptr;
    PlayerHitHardState* hitHardState = nullptr;
    PlayerDeadState* deadState = nullptr;
    PlayerWinState* winState = nullptr;

    PlayerControl();
    ~PlayerControl() override;

    void InitFighter(const std::vector<CharacterInfo>& levels) override;
    void LoadLevelPower();
    void OnDead() override;
    void OnWin() override;
    const char* SideName() const override { return "player"; }
    // Whether the settings allow vibration.
    static bool VibrateOn();

protected:
    void StepFrame() override;
    void OnStateEntered(StateID id) override;
    int ScaleDamage(int dame) const override;
    float HpBoostFactor() const override;
    void HitFeedback() override;
};
