#include "fighter/PlayerControl.h"

#include "battle/GameManager.h"
#include "battle/InGameGUI.h"
#include "battle/InGameManager.h"
#include "fighter/PlayerAtkComboState.h"
#include "fighter/PlayerBlockState.h"
#include "fighter/PlayerChargeEnergyState.h"
#include "fighter/PlayerCounterState.h"
#include "fighter/PlayerDashState.h"
#include "fighter/PlayerDeadState.h"
#include "fighter/PlayerHitHardState.h"
#include "fighter/PlayerHitNormalState.h"
#include "fighter/PlayerIdleState.h"
#include "fighter/PlayerMoveState.h"
#include "fighter/PlayerNormalMoveState.h"
#include "fighter/PlayerSuperMoveState.h"
#include "fighter/PlayerUltimateMoveState.h"
#include "fighter/PlayerWinState.h"
#include "platform/Assets.h"
#include "platform/Haptics.h"
#include "progress/DataManager.h"

PlayerControl::PlayerControl() = default;
PlayerControl::~PlayerControl() = default;

bool PlayerControl::VibrateOn() {
    return DataManager::I()->isVibrateOn();
}

void PlayerControl::InitFighter(const std::vector<CharacterInfo>& levels) {
    GameManager* gm = GameManager::I();
    trainingMode = gm->gameMode == GameMode::TRANING;
    if (auto* gui = ExistingManager<InGameGUI>()) hub = gui->p1Hub;
    BuildParts(levels, "Player_");
    inputCtr = std::make_unique<InputManager>();

    states.idle = idleState = MakeState<PlayerIdleState>(this);
    states.move = moveState = MakeState<PlayerMoveState>(this);
    for (int i = 0; i < 4; ++i)
        states.atkCombo[size_t(i)] = atkComboState[size_t(i)] = MakeState<PlayerAtkComboState>(this, i);
    states.dash = dashState = MakeState<PlayerDashState>(this);
    states.block = blockState = MakeState<PlayerBlockState>(this);
    states.counter = counterState = MakeState<PlayerCounterState>(this);
    states.chargeEnergy = chargeEnergyState = MakeState<PlayerChargeEnergyState>(this);
    states.normalMove = normalMoveState = MakeState<PlayerNormalMoveState>(this);
    states.ultimateMove = ultimateMoveState = MakeState<PlayerUltimateMoveState>(this);
    states.superMove = superMoveState = MakeState<PlayerSuperMoveState>(this);
    states.hitNormal = hitNormalState = MakeState<PlayerHitNormalState>(this);
    states.hitHard = hitHardState = MakeState<PlayerHitHardState>(this);
    states.dead = deadState = MakeState<PlayerDeadState>(this);
    states.win = winState = MakeState<PlayerWinState>(this);
    LoadLevelPower();
    EnterNullState();
}

float PlayerControl::HpBoostFactor() const {
    return GameManager::I()->BoostHp ? 1.5f : 1.0f;
}

void PlayerControl::LoadLevelPower() {
    const CharacterInfo& c = currentPowerData();
    GameManager* gm = GameManager::I();
    ChangeAnimationController(c.animatorController);
    maxKI = c.maxKI;
    SetKI(gm->BoostKi ? maxKI : maxKI * 0.5f);
    maxHP = int(float(c.maxHP) * HpBoostFactor());
    SetHP(maxHP);
    if (gm->gameMode == GameMode::SURVIVAL && gm->currentHP >= 1)
        SetHP(gm->BoostHp ? gm->currentHP * 2 : gm->currentHP);
    LoadStateData();
}

void PlayerControl::StepFrame() {
    inputCtr->UpdateInput();
    FighterControl::StepFrame();
}

void PlayerControl::OnStateEntered(StateID id) {
    if (_opponent) _opponent->AlertAI(id);
}

int PlayerControl::ScaleDamage(int dame) const {
    // HELL hurts the player a fifth more; the fraction is dropped.
    if (DataManager::I()->saveData.gameDifficulty == int(GameDifficulty::HELL))
        return int(float(dame) * 1.2f);
    return dame;
}

void PlayerControl::HitFeedback() {
    FighterControl::HitFeedback();
    if (VibrateOn()) sky::Haptics::Pulse();
}

void PlayerControl::OnDead() {
    if (_isDead) return;
    if (auto* mgr = ExistingManager<InGameManager>()) mgr->BattleEnd(false);
    if (auto* gui = ExistingManager<InGameGUI>()) gui->ActEndFight(false);
    if (_opponent) _opponent->OnWin();
    ChangeState(deadState);
    BaseCharacter::OnDead();
    EmitKO();
}

void PlayerControl::OnWin() {
    if (_isDead) return;
    ChangeState(winState);
}

SKY_REGISTER_COMPONENT(PlayerControl);
