/*
 * Turns what the player is seen doing into orders for one opponent fighter. Notice queues a player
 * move behind a drawn reaction delay, Tick raises its alert flag once the delay is over, and the
 * thinking method called next may answer it through ReactFirst. Without an answer, currentTask
 * holds the intention: GetNewTask picks it, IdleStateThinking and MoveStateThinking bring it into
 * range, and the thinking methods of the attack states continue or end it. Orders leave through Go
 * at once, or through Delayed, which Update carries out when the fight clock reaches pendingDue.
 * While isChangingState is set, most thinking methods hold back so the waiting order is not
 * overtaken. Choices come from percentage rolls against aiParam and the tables by difficulty.
 */
#include "opponent/AIControl.h"

#include <set>

#include "fighter/FightHost.h"
#include "foundation/ConfigAI.h"
#include "foundation/ConfigTables.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Log.h"

const char* TaskIndexName(TaskIndex t) {
    switch (t) {
    case TaskIndex::None:
        return "None";
    case TaskIndex::WantToAtk:
        return "WantToAtk";
    case TaskIndex::WantToStrongAtk:
        return "WantToStrongAtk";
    case TaskIndex::WantToCounter:
        return "WantToCounter";
    case TaskIndex::WantToUltimateMove:
        return "WantToUltimateMove";
    case TaskIndex::WantToTransform:
        return "WantToTransform";
    case TaskIndex::WantToChargeEnergy:
        return "WantToChargeEnergy";
    case TaskIndex::WantToNormalMove:
        return "WantToNormalMove";
    }
    return "?";
}

const char* AIStateName(AIState s) {
    switch (s) {
    case AIState::Idle:
        return "Idle";
    case AIState::Move:
        return "Move";
    case AIState::AtkCombo0:
        return "AtkCombo0";
    case AIState::AtkCombo1:
        return "AtkCombo1";
    case AIState::AtkCombo2:
        return "AtkCombo2";
    case AIState::AtkCombo3:
        return "AtkCombo3";
    case AIState::Dash:
        return "Dash";
    case AIState::Block:
        return "Block";
    case AIState::Counter:
        return "Counter";
    case AIState::ChargeEnergy:
        return "ChargeEnergy";
    case AIState::NormalMove:
        return "NormalMove";
    case AIState::UltimateMove:
        return "UltimateMove";
    case AIState::SuperMove:
        return "SuperMove";
    case AIState::Win:
        return "Win";
    }
    return "?";
}

namespace {
constexpr const char* kDelayedAction = "ExecuteState";

// Any index outside 0 to 2 gives the last step. AtkComboThinking passes comboIndex + 1 for indexes
// below 3, so after step 2 it gets AtkCombo3.
AIState ComboStep(int index) {
    switch (index) {
    case 0:
        return AIState::AtkCombo0;
    case 1:
        return AIState::AtkCombo1;
    case 2:
        return AIState::AtkCombo2;
    default:
        return AIState::AtkCombo3;
    }
}
} // namespace

ConfigAIRecord AIControl::DefaultProfile() {
    ConfigAIRecord r;
    r.id = -1;
    r.melee_range = 70;
    r.defend_move_range = 100;
    r.strong_atk_range = 100;
    r.action_delay = 0.1f;
    r.defend_rate = 30;
    r.counter_atk_rate = 30;
    r.counter_strong_atk_rate = 30;
    r.counter_counter_rate = 30;
    r.counter_block_rate = 20;
    r.block_counter_rate = 20;
    r.melee_rate = 40;
    // ChooseMeleeTask splits a single draw with these two rates: 50 for the combo and 30 for the
    // strong attack leave 20 for the counter.
    r.atk_combo_rate = 50;
    r.atk_strong_rate = 30;
    r.stop_atk_rate = 20;
    r.dash_counter_rate = 20;
    r.dash_atk_combo_rate = 30;
    r.dash_atk_strong_rate = 30;
    r.dash_atk_counter_rate = 30;
    r.normal_skill_rate = 20;
    r.super_skill_rate = 10;
    r.charge_rate = 20;
    r.transorm_rate = 30;
    return r;
}

// Climbs from this node towards the root and takes the nearest AIFighter. The break leaves just
// the inner loop; the !owner test in the outer condition stops the climb. With no fighter found
// owner stays null, which the thinking methods check before using it.
void AIControl::InitData(bool practice) {
    ownNode = node();
    owner = nullptr;
    for (sky::Node* n = node(); n && !owner; n = n->parent())
        for (auto& c : n->components())
            if (auto* f = dynamic_cast<AIFighter*>(c.get())) {
                owner = f;
                break;
            }
    currentTask = TaskIndex::None;
    if (practice)
        aiParam = DefaultProfile();
    else
        LoadProfile(FightHost::Current().EnemyAILevel());
}

void AIControl::LoadProfile(int id) {
    const ConfigAIRecord* rec = ConfigTables::configAI ? ConfigTables::configAI->GetRecord(id) : nullptr;
    if (rec) {
        aiParam = *rec;
        return;
    }
    static std::set<int> reported;
    // insert reports true just the first time an id is added, so a missing profile asked for again
    // is not logged twice.
    if (reported.insert(id).second)
        sky::Log::Errorf("AI profile {} not found; the default profile is used", id);
    aiParam = DefaultProfile();
}

int AIControl::Draw() {
    return randomSource ? randomSource() : sky::Rand().Range(0, 10000);
}

// A rate of 30 passes on remainders 0 to 29; 0 cannot pass and 100 cannot fail. The range of 10000
// draws divides evenly by 100, so no remainder is favoured. Every call uses up a draw, so
// reordering the conditions around a Roll changes the decisions that follow from the same random
// sequence.
bool AIControl::Roll(int rate) {
    return Draw() % 100 < rate;
}

// Both ends can come up: {12, 20} gives 12 + draw % 9, which is 12 to 20. Needs max >= min, since
// max = min - 1 would divide by zero.
int AIControl::DrawIn(ReactionRange r) {
    return r.min + Draw() % (r.max - r.min + 1);
}

namespace {
// Clamps a difficulty to an index of the four-entry tables below: -2 gives 0 and 7 gives 3. A
// table with fewer entries would be read past its end.
int Level(int difficulty) {
    return difficulty < 0 ? 0 : difficulty > 3 ? 3 : difficulty;
}
} // namespace

AIControl::ReactionRange AIControl::ReactionFrames(int difficulty) {
    // 0.4-0.67 s on EASY, about a newcomer's; 0.1-0.2 s on HELL, a practised player's.
    static constexpr ReactionRange kFrames[] = {{12, 20}, {8, 14}, {5, 9}, {3, 6}};
    return kFrames[Level(difficulty)];
}

// A rate of 0 also makes AtkComboThinking skip the roll, so no draw is spent there.
int AIControl::ComboDropRate(int difficulty) {
    static constexpr int kRate[] = {35, 0, 0, 0};
    return kRate[Level(difficulty)];
}

int AIControl::BlockStrongRate(int difficulty) {
    static constexpr int kRate[] = {0, 15, 40, 55};
    return kRate[Level(difficulty)];
}

int AIControl::ReadPatternRate(int difficulty) {
    static constexpr int kRate[] = {40, 60, 80, 95};
    return kRate[Level(difficulty)];
}

// AtkComboThinking uses four times this rate when a combo step is guarded, so 2, 6, 8, 10 become
// 8, 24, 32, 40 there.
int AIControl::GuardBreakRate(int difficulty) {
    static constexpr int kRate[] = {2, 6, 8, 10};
    return kRate[Level(difficulty)];
}

int AIControl::AnswerUltimateRate(int difficulty) {
    static constexpr int kRate[] = {10, 25, 40, 55};
    return kRate[Level(difficulty)];
}

AIControl::ReactionRange AIControl::StrugglePushFrames(int difficulty) {
    static constexpr ReactionRange kFrames[] = {{6, 12}, {4, 8}, {3, 6}, {2, 4}};
    return kFrames[Level(difficulty)];
}

// Any nonzero difficulty passes from the start. Difficulty 0 has to wait for fightFrames, which
// Tick raises by one per call, to reach 600.
bool AIControl::Patient() const {
    return aiParam.diffcult != 0 || fightFrames >= kEasyPatienceFrames;
}

namespace {
// The player's moves the AI answers; the rest (idle, moving, charging, reeling) it does not.
bool Answerable(StateID s) {
    switch (s) {
    case StateID::AtkComboStateID:
    case StateID::SuperMoveStateID:
    case StateID::NormalMoveStateID:
    case StateID::CounterStateID:
    case StateID::DashStateID:
    case StateID::UltimateMoveStateID:
        return true;
    default:
        return false;
    }
}
} // namespace

void AIControl::Notice(StateID move) {
    if (!Answerable(move)) {
        // Forgetting the move here lets the same move count as new when the player starts it
        // again. seenMove is left waiting; Tick drops it if the player is no longer in that move
        // when the delay ends.
        playerMove_ = StateID::NullStateID;
        return;
    }
    // The next step of the same combo, a chained dash: still the move already seen.
    if (move == playerMove_) return;
    // A new move overwrites one still waiting for its delay, so only the latest can be answered.
    playerMove_ = move;
    seenMove = move;
    // Counted from the frame the move began, whichever fighter the frame stepped first.
    reactAtFrame = FightHost::Current().FightFrame() + DrawIn(ReactionFrames(aiParam.diffcult));
    // Shifts the oldest move out. Notice gets here once per new move, so the steps of one combo
    // fill a single slot and do not look like a repeated pattern.
    lastMoves = {lastMoves[1], lastMoves[2], move};
}

void AIControl::Tick(StateID playerNow) {
    ++fightFrames;
    // One call without the guard puts the count back to 0, so GuardBreakChance needs an unbroken
    // guard.
    playerGuardFrames = playerNow == StateID::BlockStateID ? playerGuardFrames + 1 : 0;
    if (seenMove == StateID::NullStateID || FightHost::Current().FightFrame() < reactAtFrame) return;
    const StateID move = seenMove;
    // Cleared before the check below, so each noticed move is judged once, whether or not it leads
    // to an alert.
    seenMove = StateID::NullStateID;
    // A move over before the AI saw it through needs no answer.
    if (playerNow != move) return;
    alertRepeated = lastMoves[0] == move && lastMoves[1] == move && lastMoves[2] == move;
    // Raises a single flag and lowers none; ResetAlertData does that. A flag left standing would
    // be rolled against again by the next thinking call.
    switch (move) {
    case StateID::AtkComboStateID:
        alertAtkCombo = true;
        break;
    case StateID::SuperMoveStateID:
        alertAtkStrong = true;
        break;
    case StateID::NormalMoveStateID:
        alertNormalMove = true;
        break;
    case StateID::CounterStateID:
        alertCounter = true;
        break;
    case StateID::DashStateID:
        alertDash = true;
        break;
    case StateID::UltimateMoveStateID:
        alertUltimateMove = true;
        break;
    default:
        break;
    }
}

bool AIControl::AnyAlert() const {
    return alertNormalMove || alertUltimateMove || alertAtkCombo || alertAtkStrong || alertCounter ||
           alertDash;
}

// isChangingState has to drop along with the action, otherwise Update would still send
// pendingState over the answer just given. pendingState and pendingDue may keep old values, as
// they are read only while the flag is set.
void AIControl::CancelPending() {
    if (!isChangingState) return;
    StopRoutine(kDelayedAction);
    isChangingState = false;
    pendingRoutine.clear();
}

float AIControl::Distance() const {
    // With nobody to measure against, the huge distance makes every range test read as far away.
    if (!owner || !owner->AIHasOpponent()) return 1e9f;
    return sky::Vec3::Distance(ownNode->position(), owner->AIOpponentPosition());
}

// Callers must have checked owner. The vector is normalized in three dimensions before z is
// dropped, so a depth difference shortens the result: an offset of (3, 0, 4) gives (0.6, 0).
sky::Vec2 AIControl::DirectionToPlayer() const {
    sky::Vec3 d = (owner->AIOpponentPosition() - ownNode->position()).normalized();
    return {d.x, d.y};
}

void AIControl::Go(AIState s) {
    if (owner) owner->AIGo(s);
}

// Goes through Idle instead of straight to the attack, so that IdleStateThinking finds the task
// already set and applies its range test and delay. The task must be set first, or Idle could draw
// a new one.
void AIControl::Switch(TaskIndex t) {
    currentTask = t;
    Go(AIState::Idle);
}

void AIControl::Block(float seconds) {
    if (!owner) return; // detached (a benchmark or test drives the fighter): nothing to block with
    owner->AISetBlockTime(seconds);
    Go(AIState::Block);
}

// Only records the order; Update carries it out. There is one slot, so a second call replaces the
// first. At fight time 12.0 a delay of 0.1 falls due at 12.1.
void AIControl::Delayed(AIState s, float seconds) {
    isChangingState = true;
    pendingRoutine = kDelayedAction;
    pendingState = s;
    pendingDue = FightHost::Current().FightTime() + double(seconds);
}

void AIControl::Update() {
    // The delayed action falls due on the fight's clock, so a saved fight holds it.
    if (!isChangingState || FightHost::Current().FightTime() < pendingDue - 1e-5) return;
    // The slot is emptied before Go, so an order that the new state might schedule is not wiped
    // afterwards.
    isChangingState = false;
    pendingRoutine.clear();
    Go(pendingState);
}

// The order of the fields is the layout of the saved data, so moving, adding or removing one
// changes what older data means. playerMove_ is included so that a restored fight does not take a
// move in progress for a new one. owner, ownNode and aiParam are not saved and have to come from
// InitData.
void AIControl::Persist(sky::StateArchive& ar) {
    ar(currentTask, isChangingState, pendingState, pendingDue);
    ar(alertNormalMove, alertUltimateMove, alertAtkCombo, alertAtkStrong, alertCounter, alertDash,
       alertRepeated);
    ar(seenMove, reactAtFrame, lastMoves, fightFrames, playerGuardFrames, playerMove_);
    ar(pendingRoutine);
}

// Drops the intention and any waiting order but sends the fighter nowhere, unlike EndCurrentTask,
// which goes to Idle.
void AIControl::ForceStopTask() {
    currentTask = TaskIndex::None;
    if (isChangingState) {
        isChangingState = false;
        pendingRoutine.clear();
    }
}

void AIControl::OnDisable() {
    // A deactivated opponent keeps no pending action.
    isChangingState = false;
    pendingRoutine.clear();
}

float AIControl::StunChainCap() const {
    // MEDIUM and harder block and counter often enough on their own.
    return aiParam.diffcult == 0 ? kStunChainCapEasy : 0.0f;
}

void AIControl::BreakFree() {
    currentTask = TaskIndex::None;
    Block(kBreakFreeGuard);
}

void AIControl::EndCurrentTask() {
    currentTask = TaskIndex::None;
    Go(AIState::Idle);
}

// Clears the intention only: the fighter's state and a waiting delayed order both stay.
void AIControl::CompleteTask() {
    currentTask = TaskIndex::None;
}

void AIControl::ResetAlertData() {
    alertNormalMove = alertUltimateMove = alertAtkCombo = alertAtkStrong = alertCounter = alertDash =
        alertRepeated = false;
}

// One draw is cut into three bands. With rates 50 and 30, remainders 0 to 49 give the combo, 50 to
// 79 the strong attack and 80 to 99 the counter. If the two rates add up to 100 or more, the
// counter is not chosen.
TaskIndex AIControl::ChooseMeleeTask() {
    int r = Draw() % 100;
    if (r < aiParam.atk_combo_rate) return TaskIndex::WantToAtk;
    if (r < aiParam.atk_combo_rate + aiParam.atk_strong_rate) return TaskIndex::WantToStrongAtk;
    return TaskIndex::WantToCounter;
}

// The tests run in order of priority, and a later one is rolled only if the earlier ones failed,
// so its real chance is lower than its rate. Needs a valid owner, which IdleStateThinking has
// checked.
TaskIndex AIControl::GetNewTask() {
    const float d = Distance();
    const float ki = owner->AIKi();
    const bool maxLevel = owner->AIIsMaxPowerLevel();
    // Charging overshoots the maximum by a fraction of a frame's gain and a landed combo step may
    // add 5 on top, so "full" is at or above the maximum; an exact comparison would almost never
    // see a full bar and the opponent would rarely transform.
    const bool patient = Patient();
    if (ki >= owner->AIMaxKi() && !maxLevel && patient) {
        if (Roll(aiParam.transorm_rate)) return TaskIndex::WantToTransform;
        // Never stay a level behind a player who has reached the top.
        if (owner->AIOpponentMaxPowerLevel()) return TaskIndex::WantToTransform;
    }
    if (d > aiParam.melee_range) {
        // Out of melee range, energy below 30 settles it without a roll. From 30 to just under 100
        // the profile's charge_rate decides.
        if (ki < 30) return TaskIndex::WantToChargeEnergy;
        if (ki < 100 && Roll(aiParam.charge_rate)) return TaskIndex::WantToChargeEnergy;
        if (!maxLevel && patient && Roll(aiParam.transorm_rate)) return TaskIndex::WantToTransform;
    }
    if (Roll(aiParam.melee_rate)) return ChooseMeleeTask();
    // Close to the player, a failed melee roll yields no task; IdleStateThinking then asks again
    // on its next call, so the opponent hesitates briefly and does not start a ranged move.
    if (d <= aiParam.melee_range) return TaskIndex::None;
    if (Roll(aiParam.normal_skill_rate)) return TaskIndex::WantToNormalMove;
    if (patient && Roll(aiParam.super_skill_rate)) return TaskIndex::WantToUltimateMove;
    return TaskIndex::None;
}

bool AIControl::ReactFirst() {
    // Leaving here when there is nothing to answer means quiet frames spend no draws on reactions.
    if (!AnyAlert() && !GuardBreakChance()) return false;
    float d = 0;
    if (!Reactions(d)) return false;
    CancelPending(); // the answer goes before the action that was waiting
    return true;
}

bool AIControl::GuardBreakChance() const {
    return playerGuardFrames >= kGuardReadFrames && owner && owner->AICanEnter(AIState::Dash);
}

void AIControl::IdleStateThinking() {
    if (!owner || owner->AITraining()) return;
    if (!owner->AIHasOpponent()) return;
    if (owner->AIOpponentDead()) {
        Go(AIState::Win);
        return;
    }
    // Standing about, an EASY opponent is caught out: it answers only what it sees on the move.
    if ((aiParam.diffcult > 0 && ReactFirst()) || isChangingState) return;
    // Choosing and acting take separate calls: this one only stores the task, and the next acts on
    // it if no reaction comes first.
    if (currentTask == TaskIndex::None) {
        currentTask = GetNewTask();
        return;
    }
    const float d = Distance();
    switch (currentTask) {
    case TaskIndex::WantToAtk:
        // Exactly at melee_range the opponent still walks, although GetNewTask counts that
        // distance as close. An attack begun from Move skips action_delay, which applies only when
        // the player is already in range here.
        if (d >= aiParam.melee_range)
            Go(AIState::Move);
        else
            Delayed(AIState::AtkCombo0, aiParam.action_delay);
        break;
    case TaskIndex::WantToStrongAtk:
        if (d >= aiParam.strong_atk_range)
            Go(AIState::Move);
        else
            Delayed(AIState::SuperMove, aiParam.action_delay);
        break;
    case TaskIndex::WantToCounter:
        if (d >= aiParam.melee_range)
            Go(AIState::Move);
        else
            Delayed(AIState::Counter, aiParam.action_delay);
        break;
    case TaskIndex::WantToUltimateMove:
        // If the move cannot be entered yet, the fighter charges and currentTask keeps the goal.
        Go(owner->AICanEnter(AIState::UltimateMove) ? AIState::UltimateMove : AIState::ChargeEnergy);
        break;
    case TaskIndex::WantToTransform:
    case TaskIndex::WantToChargeEnergy:
        Go(AIState::ChargeEnergy);
        break;
    case TaskIndex::WantToNormalMove:
        Go(owner->AICanEnter(AIState::NormalMove) ? AIState::NormalMove : AIState::ChargeEnergy);
        break;
    case TaskIndex::None:
        break;
    }
}

// Returns false for a repeated plain combo, or when the fitting move cannot be used, and Reactions
// then goes on to its ordinary rolls.
bool AIControl::AnswerPattern(float d) {
    // The move that beats the one repeated (plain combos, everyone's bread and butter, are not read
    // as a pattern): guard against blasts and the strong attack, the
    // strong attack (which no counter turns) against the counter stance, a counter against the
    // teleport strike, a teleport strike against a charging ultimate.
    if (alertAtkStrong || alertNormalMove) {
        Block(alertNormalMove ? 1.0f : 0.8f);
        return true;
    }
    if (alertCounter) {
        Switch(TaskIndex::WantToStrongAtk);
        return true;
    }
    if (alertDash && d < aiParam.defend_move_range && owner->AICanEnter(AIState::Counter)) {
        Go(AIState::Counter);
        return true;
    }
    if (alertUltimateMove && owner->AICanEnter(AIState::Dash)) {
        Go(AIState::Dash);
        return true;
    }
    return false;
}

// The first test that passes wins, so the order is the priority. Each roll comes last in its
// condition, so a draw is spent only when the answer is possible. d is filled in even when the
// result is false.
bool AIControl::Reactions(float& d) {
    d = Distance();
    if (alertRepeated && Roll(ReadPatternRate(aiParam.diffcult)) && AnswerPattern(d)) return true;
    const int level = aiParam.diffcult;
    if (alertNormalMove && Roll(aiParam.defend_rate)) {
        Block(1.5f);
        return true;
    }
    // Up to three chances in turn. At difficulty 1, with dash_counter_rate 20, defend_rate 30 and
    // both moves available, firing back takes 25 percent, the dash 20 percent of the remaining 75
    // (15), and the guard 30 percent of the remaining 60 (18). That leaves 42 percent unanswered.
    if (alertUltimateMove) {
        // Fired back at once, the two beams meet and lock in a struggle.
        if (Patient() && owner->AICanEnter(AIState::UltimateMove) && Roll(AnswerUltimateRate(level))) {
            Go(AIState::UltimateMove);
            return true;
        }
        if (owner->AICanEnter(AIState::Dash) && Roll(aiParam.dash_counter_rate)) {
            Go(AIState::Dash);
            return true;
        }
        if (Roll(aiParam.defend_rate)) {
            Block(3.5f);
            return true;
        }
    }
    const bool near = d < aiParam.defend_move_range;
    if (alertAtkCombo && near && Roll(aiParam.counter_atk_rate)) {
        Block(1.0f);
        return true;
    }
    // The second roll sees only what the first let through: at difficulty 2 with a rate of 30, 40
    // percent block and 18 percent attack. At difficulty 0 the block rate is 0, so a guard against
    // this move can come only from AnswerPattern.
    if (alertAtkStrong && near) {
        if (Roll(BlockStrongRate(level))) {
            Block(0.8f);
            return true;
        }
        if (Roll(aiParam.counter_strong_atk_rate)) {
            Switch(TaskIndex::WantToAtk);
            return true;
        }
    }
    if (alertCounter && near && Roll(aiParam.counter_counter_rate)) {
        Switch(TaskIndex::WantToStrongAtk);
        return true;
    }
    if (alertDash && near && owner->AICanEnter(AIState::Counter) && Roll(aiParam.counter_atk_rate)) {
        Go(AIState::Counter);
        return true;
    }
    // A guard held for long is opened with the teleport strike, which no guard stops.
    if (GuardBreakChance() && Roll(GuardBreakRate(level))) {
        Go(AIState::Dash);
        return true;
    }
    return false;
}

void AIControl::MoveStateThinking() {
    if (!owner || !owner->AIHasOpponent()) return;
    if (ReactFirst() || isChangingState) return;
    const float d = Distance();
    if (d < aiParam.melee_range) {
        // The walking direction set by earlier calls is zeroed before the state changes, so it
        // does not linger into the attack.
        owner->AISetMoveDirection({0, 0});
        if (currentTask == TaskIndex::WantToCounter)
            Go(AIState::Counter);
        else if (currentTask == TaskIndex::WantToAtk)
            Go(AIState::AtkCombo0);
        else
            EndCurrentTask();
    } else if (d < aiParam.strong_atk_range && currentTask == TaskIndex::WantToStrongAtk) {
        // The strong attack reaches further than the others: with ranges 70 and 100 it starts at
        // distance 85, where a combo or counter would keep walking.
        owner->AISetMoveDirection({0, 0});
        Go(AIState::SuperMove);
    } else {
        // Aimed afresh on each call, so the approach follows a player who moves.
        owner->AISetMoveDirection(DirectionToPlayer());
    }
}

void AIControl::ChargeEnergyStateThinking(bool isMaxKi) {
    if (!owner) return;
    if (owner->AIHasOpponent() && ReactFirst()) return;
    if (isChangingState) return;
    if (isMaxKi) {
        EndCurrentTask();
        return;
    }
    if (!owner->AIHasOpponent()) return;
    const float d = Distance();
    // Rolled on each call while the player is close, so even a modest melee_rate soon breaks off
    // the charge. Switch replaces the charging task with the melee one.
    if (d < aiParam.defend_move_range && Roll(aiParam.melee_rate)) Switch(ChooseMeleeTask());
}

void AIControl::AtkComboThinking(int comboIndex, bool isHitOp, bool isHitGuard) {
    if (!owner || isChangingState) return;
    // Steps 0 to 2 have a follow-up; step 3 ends the combo and is handled below. A hit is tested
    // before a guarded hit, so it wins if both flags are set.
    if (comboIndex < 3) {
        const AIState next = ComboStep(comboIndex + 1);
        if (isHitOp) {
            // The first hit goes on without a roll, as comboIndex must be above 0. On EASY, hits 1
            // and 2 each stop the combo at 35 percent, so if every step lands about 42 percent
            // (0.65 x 0.65) reach the last one.
            if (const int drop = ComboDropRate(aiParam.diffcult); comboIndex > 0 && drop > 0 && Roll(drop))
                EndCurrentTask();
            else
                Go(next);
        } else if (isHitGuard) {
            if (owner->AICanEnter(AIState::Dash) && Roll(GuardBreakRate(aiParam.diffcult) * 4))
                Go(AIState::Dash);
            else if (Roll(aiParam.counter_block_rate))
                Switch(TaskIndex::WantToStrongAtk);
            else
                Delayed(next, 0.05f);
        } else {
            // The step touched nothing: either give up or swing again after a longer pause than
            // against a guard.
            if (Roll(aiParam.stop_atk_rate))
                EndCurrentTask();
            else
                Delayed(next, 0.1f);
        }
        return;
    }
    // The dash waits 0.2 seconds, during which isChangingState holds back further combo thinking.
    // Otherwise only the task is cleared and no state change is ordered here.
    if (isHitOp && owner->AICanEnter(AIState::Dash) && Roll(aiParam.dash_atk_combo_rate))
        Delayed(AIState::Dash, 0.2f);
    else
        currentTask = TaskIndex::None;
}

void AIControl::DashAtkThinking() {
    if (!owner || isChangingState) return;
    // Cleared first, so that a repeated dash carries no old task; the ultimate branch sets a new
    // one through Switch.
    currentTask = TaskIndex::None;
    if (Patient() && owner->AICanEnter(AIState::UltimateMove) && Roll(aiParam.super_skill_rate))
        Switch(TaskIndex::WantToUltimateMove);
    else if (owner->AICanEnter(AIState::Dash))
        owner->AIResetDash();
}

void AIControl::BlockStateThinking() {
    if (!owner) return;
    // Sets the block time anew while the combo alert is up, so the guard is timed from this call
    // and not from when it was first raised.
    if (alertAtkCombo) owner->AISetBlockTime(0.4f);
    if (Distance() < aiParam.melee_range && Roll(aiParam.block_counter_rate)) Switch(ChooseMeleeTask());
}

void AIControl::NormalMoveThinking() {
    if (!owner) return;
    // Another blast after this one: a newcomer's opponent seldom fires a volley.
    static constexpr int kKeepFiring[] = {20, 30, 70, 60};
    // The ability test comes first, so no draw is spent when another blast is impossible. At
    // difficulty 0 two further blasts in a row have at most a 4 percent chance (0.2 x 0.2).
    if (owner->AICanEnter(AIState::NormalMove) && Draw() % 100 < kKeepFiring[Level(aiParam.diffcult)])
        owner->AIResetMove();
    else
        EndCurrentTask();
}

void AIControl::StrongAtkThinking() {
    if (!owner) return;
    // Go leaves currentTask as it was; DashAtkThinking clears it later.
    if (owner->AICanEnter(AIState::Dash) && Roll(aiParam.dash_atk_strong_rate))
        Go(AIState::Dash);
    else
        EndCurrentTask();
}

void AIControl::CounterThinking() {
    if (!owner) return;
    // A close player is attacked through Idle, so the combo starts after action_delay if the
    // player is still in range, or after a walk if not.
    if (Distance() < aiParam.melee_range)
        Switch(TaskIndex::WantToAtk);
    else if (owner->AICanEnter(AIState::Dash) && Roll(aiParam.dash_atk_counter_rate))
        Go(AIState::Dash);
    else
        EndCurrentTask();
}

SKY_REGISTER_COMPONENT(AIControl);
