#include "fighter/PlayerControl.h"

#include <nlohmann/json.hpp>

#include "fighter/ControlRules.h"
#include "fighter/FightHost.h"
#include "foundation/GameDifficulty.h"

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
#include "platform/Events.h"
#include "platform/Haptics.h"
#include "progress/DataManager.h"

PlayerControl::PlayerControl() = default;
PlayerControl::~PlayerControl() = default;

bool PlayerControl::VibrateOn() {
    return DataManager::I()->isVibrateOn();
}

void PlayerControl::InitFighter(const std::vector<CharacterInfo>& levels) {
    FightHost& host = FightHost::Current();
    trainingMode = host.Mode() == GameMode::TRAINING;
    hub = host.PlayerGauge();
    BuildParts(levels, "Player_");
    inputCtr = std::make_unique<InputManager>();

    states.idle = MakeState<PlayerIdleState>(this);
    states.move = MakeState<PlayerMoveState>(this);
    for (int i = 0; i < 4; ++i)
        states.atkCombo[size_t(i)] = MakeState<PlayerAtkComboState>(this, i);
    states.dash = MakeState<PlayerDashState>(this);
    states.block = MakeState<PlayerBlockState>(this);
    states.counter = MakeState<PlayerCounterState>(this);
    states.chargeEnergy = MakeState<PlayerChargeEnergyState>(this);
    states.normalMove = MakeState<PlayerNormalMoveState>(this);
    states.ultimateMove = MakeState<PlayerUltimateMoveState>(this);
    states.superMove = MakeState<PlayerSuperMoveState>(this);
    states.hitNormal = MakeState<PlayerHitNormalState>(this);
    states.hitHard = MakeState<PlayerHitHardState>(this);
    states.dead = MakeState<PlayerDeadState>(this);
    states.win = MakeState<PlayerWinState>(this);
    LoadLevelPower();
    EnterNullState();
}

float PlayerControl::HpBoostFactor() const {
    return FightHost::Current().BoostHp() ? 1.5f : 1.0f;
}

void PlayerControl::LoadLevelPower() {
    const CharacterInfo& c = currentPowerData();
    const FightHost& host = FightHost::Current();
    ChangeAnimationController(c.animatorController);
    maxKI = c.maxKI;
    SetKI(host.BoostKi() ? maxKI : maxKI * 0.5f);
    maxHP = int(float(c.maxHP) * HpBoostFactor());
    SetHP(maxHP);
    if (int carried = host.CarriedHp(); host.Mode() == GameMode::SURVIVAL && carried >= 1)
        SetHP(host.BoostHp() ? carried * 2 : carried);
    LoadStateData();
}

void PlayerControl::StepFrame() {
    // The frame's record: handed in by whoever steps the fight (a replay, a rewind, online play),
    // else read from this side's devices; either way the fight learns what the side read.
    FightHost& host = FightHost::Current();
    const int side = inputCtr->player;
    const FighterInput* given = host.SuppliedInput(side);
    const FighterInput in = given ? *given : InputManager::ReadDevices(side);
    host.InputRead(side, in);
    inputCtr->UpdateInput(in);
    if (!currentState) return;
    currentState->ExecuteState();
    FollowControls(*this, inputCtr->buffer);
}

void PlayerControl::GuardBroken() {
    FightHost::Current().ShowCue("GUARD BROKEN");
}

void PlayerControl::MoveRefused(const char* why) {
    FightHost::Current().ShowCue(why);
    if (sky::Events::Enabled("cue")) sky::Events::Emit("cue", {{"fighter", SideName()}, {"text", why}});
}

void PlayerControl::OnStateEntered(StateID id) {
    if (_opponent) _opponent->AlertAI(id);
}

int PlayerControl::ScaleDamage(int damage) const {
    // HELL hurts the player a fifth more; the fraction is dropped.
    if (DataManager::I()->saveData.gameDifficulty == int(GameDifficulty::HELL))
        return int(float(damage) * 1.2f);
    return damage;
}

void PlayerControl::HitFeedback() {
    FighterControl::HitFeedback();
    if (VibrateOn()) sky::Haptics::Pulse();
}

void PlayerControl::OnDead() {
    if (_isDead) return;
    FightHost::Current().PlayerKnockedOut();
    if (_opponent) _opponent->OnWin();
    ChangeState(states.dead);
    BaseCharacter::OnDead();
    EmitKO();
}

void PlayerControl::OnWin() {
    if (_isDead) return;
    ChangeState(states.win);
}

SKY_REGISTER_COMPONENT(PlayerControl);
