/*
 * Runs a person-driven fighter for either side. InitFighter picks the gauge, part names and
 * devices from side, builds the states and loads health and energy. Each StepFrame then reads one
 * input record, feeds the sampler's buffer, runs the current state and lets FollowControls act on
 * the buffer. Refusals and knockouts are passed to the host, entered states to the opponent.
 */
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
#include "platform/Fields.h"
#include "platform/Haptics.h"

PlayerControl::PlayerControl() = default;
PlayerControl::~PlayerControl() = default;

bool PlayerControl::VibrateOn() {
    return FightHost::Current().VibrateOn();
}

// The side field must be set before this runs, since gauge, prefix and input devices are chosen
// from it here. The sampler is created here too, so the controls can be read only after this call.
void PlayerControl::InitFighter(const std::vector<CharacterInfo>& levels) {
    FightHost& host = FightHost::Current();
    trainingMode = host.Mode() == GameMode::TRAINING;
    hub = side == 0 ? host.PlayerGauge() : host.OpponentGauge();
    BuildParts(levels, side == 0 ? "Player_" : "Player2_");
    inputCtr = std::make_unique<InputSampler>();
    inputCtr->player = side;

    states.idle = MakeState<PlayerIdleState>(this);
    states.move = MakeState<PlayerMoveState>(this);
    // The index is both the slot in the array and the combo step the state is built for, so the
    // two must match.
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

// The boosters and the carried health are player 1's: player 2 fights with the table's values.
float PlayerControl::HpBoostFactor() const {
    return side == 0 && FightHost::Current().BoostHp() ? 1.5f : 1.0f;
}

void PlayerControl::LoadLevelPower() {
    const CharacterInfo& c = currentPowerData();
    const FightHost& host = FightHost::Current();
    ChangeAnimationController(c.animatorController);
    maxKI = c.maxKI;
    SetKI(side == 0 && host.BoostKi() ? maxKI : maxKI * 0.5f);
    // The boosted maximum drops its fraction: 101 with the 1.5 factor gives 151.
    maxHP = int(float(c.maxHP) * HpBoostFactor());
    SetHP(maxHP);
    // Full health is set first and stands unless player 1 carries at least 1 point into a survival
    // fight.
    if (int carried = host.CarriedHp(); side == 0 && host.Mode() == GameMode::SURVIVAL && carried >= 1)
        SetHP(host.BoostHp() ? carried * 2 : carried);
    LoadStateData();
}

FighterInput PlayerControl::ReadControls() {
    FightHost& host = FightHost::Current();
    const int side = inputCtr->player;
    const FighterInput* given = host.SuppliedInput(side);
    // Supplied input replaces the devices entirely, and the host is told the record in either
    // case, so it learns exactly what the sampler is given.
    const FighterInput in = given ? *given : InputSampler::ReadDevices(side);
    host.InputRead(side, in);
    return in;
}

void PlayerControl::ReadControlsWhileHeld() {
    inputCtr->UpdateInput(ReadControls(), true);
}

void PlayerControl::StepFrame() {
    // The buffer is fed before the state check, so presses are still recorded and aged while there
    // is no state. FollowControls comes last and sees whatever state ExecuteState left.
    inputCtr->UpdateInput(ReadControls());
    if (!currentState) return;
    currentState->ExecuteState();
    FollowControls(*this, inputCtr->buffer);
}

void PlayerControl::GuardBroken() {
    FightHost::Current().ShowCue("GUARD BROKEN");
}

void PlayerControl::MoveRefused(const char* why) {
    FightHost::Current().ShowCue(why);
    // The event data is built only when the cue event is enabled.
    if (sky::Events::Enabled("cue")) sky::Events::Emit("cue", {{"fighter", SideName()}, {"text", why}});
}

void PlayerControl::OnStateEntered(StateID id) {
    if (opponent) opponent->AlertAI(id);
}

int PlayerControl::ScaleDamage(int damage) const {
    // HELL hurts the player a fifth more; the fraction is dropped. Two people fight evenly.
    const FightHost& host = FightHost::Current();
    // A hit of 7 becomes 8.4 and lands as 8.
    if (!host.TwoPlayers() && host.SavedDifficulty() == GameDifficulty::HELL)
        return int(float(damage) * 1.2f);
    return damage;
}

void PlayerControl::HitFeedback() {
    FighterControl::HitFeedback();
    if (VibrateOn()) sky::Haptics::Hit();
}

void PlayerControl::OnDead() {
    // Keeps a fighter already marked dead from reporting the knockout and the opponent's win
    // again.
    if (dead) return;
    // Player 2 down is player 1's win.
    if (side == 0)
        FightHost::Current().PlayerKnockedOut();
    else
        FightHost::Current().PlayerWonBattle();
    if (opponent) opponent->OnWin();
    ChangeState(states.dead);
    BaseCharacter::OnDead();
    EmitKO();
}

void PlayerControl::OnWin() {
    // A fighter already dead keeps its dead state even if the opponent falls too.
    if (dead) return;
    ChangeState(states.win);
}

void PlayerControl::Reflect(sky::Fields& f) {
    FighterControl::Reflect(f);
    f("side", side);
}

SKY_REGISTER_COMPONENT(PlayerControl);
