/*
 * Builds the opponent and carries facts and orders between it and its AI. InitFighter sets up the
 * AI component before the states, then loads the level's values. A frame step runs the AI's
 * bookkeeping, then the pilot if one is set, then the current state, whose own tests call back
 * into the AI. The AI answers through AIGo and the other AI setters, which StateFor and the state
 * slots turn into changes on this fighter. A set pilot blocks those setters, apart from two orders
 * that AIGo still lets through.
 */
#include "opponent/NpcControl.h"

#include <cmath>

#include "fighter/FightHost.h"
#include "opponent/NPCAtkComboState.h"
#include "opponent/NPCBlockState.h"
#include "opponent/NPCChargeEnergyState.h"
#include "opponent/NPCCounterState.h"
#include "opponent/NPCDashState.h"
#include "opponent/NPCDeadState.h"
#include "opponent/NPCHitHardState.h"
#include "opponent/NPCHitNormalState.h"
#include "opponent/NPCIdleState.h"
#include "opponent/NPCMoveState.h"
#include "opponent/NPCNormalMoveState.h"
#include "opponent/NPCSuperMoveState.h"
#include "opponent/NPCUltimateMoveState.h"
#include "opponent/NPCWinState.h"
#include "platform/Assets.h"

NpcControl::NpcControl() = default;
NpcControl::~NpcControl() = default;

void NpcControl::InitFighter(const std::vector<CharacterInfo>& levels) {
    trainingMode = FightHost::Current().Mode() == GameMode::TRAINING;
    hub = FightHost::Current().OpponentGauge();
    // The AI reads its profile before any state exists.
    aiControl = GetComponent<AIControl>();
    // The node may already carry an AI component; one is added only when it does not.
    if (!aiControl) aiControl = node()->AddComponent<AIControl>();
    aiControl->InitData(trainingMode);
    BuildParts(levels, "NPC_");

    states.idle = MakeState<NPCIdleState>(this);
    states.move = MakeState<NPCMoveState>(this);
    // The index handed to each step is also its slot, so AtkCombo2 in StateFor leads to the state
    // built with 2.
    for (size_t i = 0; i < 4; ++i)
        states.atkCombo[i] = MakeState<NPCAtkComboState>(this, int(i));
    states.dash = MakeState<NPCDashState>(this);
    states.block = MakeState<NPCBlockState>(this);
    states.counter = MakeState<NPCCounterState>(this);
    states.chargeEnergy = MakeState<NPCChargeEnergyState>(this);
    states.normalMove = MakeState<NPCNormalMoveState>(this);
    states.ultimateMove = MakeState<NPCUltimateMoveState>(this);
    states.superMove = MakeState<NPCSuperMoveState>(this);
    states.hitNormal = MakeState<NPCHitNormalState>(this);
    states.hitHard = MakeState<NPCHitHardState>(this);
    states.dead = MakeState<NPCDeadState>(this);
    states.win = MakeState<NPCWinState>(this);
    LoadLevelPower();
    EnterNullState();
}

void NpcControl::PersistDriver(sky::StateArchive& ar) {
    ar(def);
    if (aiControl) aiControl->Persist(ar);
}

void NpcControl::LoadLevelPower() {
    const CharacterInfo& c = currentPowerData();
    ChangeAnimationController(c.animatorController);
    // The opponent ignores the player's boosters: always half energy and the table's health.
    maxKI = c.maxKI;
    SetKI(maxKI * 0.5f);
    maxHP = c.maxHP;
    SetHP(maxHP);
    def = c.def;
    LoadStateData();
}

// The defence is read after the base call, so it comes from whichever level that call leaves
// current.
void NpcControl::PowerUpLevel() {
    FighterControl::PowerUpLevel(); // health gain without a booster factor: HpBoostFactor is 1
    def = currentPowerData().def;
}

// The product is kept in a float on purpose: 15 boosted gives exactly 19.5 there and rounds to 20,
// while the same product in double precision lies just under 19.5 and would give 19. A boosted 5
// gives 6.5 and rounds to 6.
int NpcControl::BoostedDamage(int damage, bool boostPower) {
    const float m = boostPower ? 1.3f : 1.0f;
    const float product = m * static_cast<float>(damage);
    // The default rounding mode sends halves to the even neighbour.
    return static_cast<int>(std::nearbyint(product));
}

int NpcControl::ScaleDamage(int damage) const {
    return BoostedDamage(damage, FightHost::Current().BoostPower());
}

void NpcControl::StepFrame() {
    if (aiControl && currentState) aiControl->Tick(opponent ? opponent->stateID() : StateID::NullStateID);
    if (pilot && currentState && !dead) pilot->Steer(*this);
    // The state is tested again because Steer may have changed it. On this branch Follow takes the
    // place of the base class's step, so the state's CheckNextState is not called from here.
    if (pilot && pilot->FollowsControls() && currentState) {
        currentState->ExecuteState();
        pilot->Follow(*this);
    } else {
        FighterControl::StepFrame();
    }
    // An alert raised by the player's last state change is seen by exactly one opponent step.
    if (aiControl) aiControl->ResetAlertData();
}

void NpcControl::OnDead() {
    if (dead) return;
    // In a survival run that goes on, the battle brings in the next opponent.
    FightHost& host = FightHost::Current();
    // When the host answers true, the player gets no win pose and the battle is not reported as
    // won, but this fighter still goes through its own death below.
    if (!host.NextSurvivalOpponent()) {
        if (opponent) opponent->OnWin();
        host.PlayerWonBattle();
    }
    // The dead state is entered before the base class handles the death, since state changes are
    // refused once the fighter is dead.
    ChangeState(states.dead);
    BaseCharacter::OnDead();
    EmitKO();
}

void NpcControl::OnWin() {
    if (dead) return;
    ChangeState(states.win);
}

void NpcControl::AlertAI(StateID stateID) {
    if (aiControl) aiControl->Notice(stateID);
}

// Raised under the state's own ID, so the AI receives it through the same Notice call as a state
// change.
void NpcControl::AlertUltimateMove() {
    if (aiControl) aiControl->Notice(StateID::UltimateMoveStateID);
}

// A null test alone is not enough, as the pointer can still be set after the object was destroyed.
// The three queries below rely on this one before they touch the opponent.
bool NpcControl::AIHasOpponent() const {
    return opponent && !opponent->IsDestroyed();
}
bool NpcControl::AIOpponentDead() const {
    return AIHasOpponent() && opponent->isDead();
}
bool NpcControl::AIOpponentMaxPowerLevel() const {
    return AIHasOpponent() && opponent->isMaxPowerLevel();
}
// With no opponent the fighter's own position is returned, so a distance worked out from it is
// zero.
sky::Vec3 NpcControl::AIOpponentPosition() const {
    return AIHasOpponent() ? opponent->node()->position() : node()->position();
}

BasicState* NpcControl::StateFor(AIState s) const {
    switch (s) {
    case AIState::Idle:
        return states.idle;
    case AIState::Move:
        return states.move;
    case AIState::AtkCombo0:
        return states.atkCombo[0];
    case AIState::AtkCombo1:
        return states.atkCombo[1];
    case AIState::AtkCombo2:
        return states.atkCombo[2];
    case AIState::AtkCombo3:
        return states.atkCombo[3];
    case AIState::Dash:
        return states.dash;
    case AIState::Block:
        return states.block;
    case AIState::Counter:
        return states.counter;
    case AIState::ChargeEnergy:
        return states.chargeEnergy;
    case AIState::NormalMove:
        return states.normalMove;
    case AIState::UltimateMove:
        return states.ultimateMove;
    case AIState::SuperMove:
        return states.superMove;
    case AIState::Win:
        return states.win;
    }
    return nullptr;
}

// An empty slot or an unlisted value answers false instead of being dereferenced.
bool NpcControl::AICanEnter(AIState s) {
    BasicState* st = StateFor(s);
    return st && st->CanEnterState();
}

void NpcControl::AIGo(AIState s) {
    // A piloted dummy takes from the AI only the end of a hit reaction and a win: every other
    // order, including the AI's random choice to break off a move, would make it unrepeatable.
    const bool hurt = currentState && (currentState == states.hitNormal || currentState == states.hitHard);
    // With a pilot set, Idle passes while the fighter is in hitHard, but the same Idle order
    // during a block is dropped.
    if (pilot && !(s == AIState::Win || (s == AIState::Idle && hurt))) return;
    ChangeState(StateFor(s));
}

// The cast here and in the setters below holds because InitFighter fills each slot with that exact
// class; a different class in a slot needs a change here too.
void NpcControl::AISetBlockTime(float seconds) {
    if (pilot) return;
    if (auto* block = static_cast<NPCBlockState*>(states.block)) block->SetBlockTime(seconds);
}

// The direction is stored whether or not the move state is current, and entering that state does
// not clear it, so the last value stands until the AI sends another.
void NpcControl::AISetMoveDirection(sky::Vec2 dir) {
    if (pilot) return;
    if (auto* move = static_cast<NPCMoveState*>(states.move)) move->moveDirection = dir;
}

void NpcControl::AIResetDash() {
    if (pilot) return;
    if (auto* dash = static_cast<NPCDashState*>(states.dash)) dash->ResetDash();
}

// ResetMove re-enters the state directly, without ChangeState or an entry test here; the AI can
// ask AICanEnter beforehand.
void NpcControl::AIResetMove() {
    if (pilot) return;
    if (auto* blast = static_cast<NPCNormalMoveState*>(states.normalMove)) blast->ResetMove();
}

SKY_REGISTER_COMPONENT(NpcControl);
