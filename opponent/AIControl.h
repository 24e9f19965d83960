// The opponent's decision maker. It has no frame step of its own: each opponent state calls one
// thinking operation at fixed points, and the AI keeps an intention, rolls against its profile's
// percentages, and sends the fighter to a state at once or after a short delay.
#pragma once
#include <functional>
#include <string>

#include "foundation/ConfigAI.h"
#include "opponent/AIFighter.h"
#include "opponent/TaskIndex.h"
#include "platform/Object.h"
#include "platform/Routine.h"

class AIControl : public sky::Component {
public:
    static constexpr float kStunChainCapEasy = 0.8f; // seconds of stuns in a row before EASY breaks free
    static constexpr float kBreakFreeGuard = 0.6f;   // seconds of guard once free
    AIFighter* _parent = nullptr;
    sky::Node* _mTrans = nullptr;
    ConfigAIRecord aiParam = DefaultProfile();
    TaskIndex currentTask = TaskIndex::None;
    bool isChangingState = false;
    std::string pendingRoutine; // name of the pending delayed action, empty when none

    // The player's latest state change, seen for exactly one opponent frame step.
    bool alertNormalMove = false;
    bool alertUltimateMove = false;
    bool alertAtkCombo = false;
    bool alertAtkStrong = false;
    bool alertCounter = false;

    // Draws a uniform integer in 0..9999; sky::Rand() unless a test or replay tool injects one.
    std::function<int()> randomSource;

    // Profile used when the match's AI id names no profile: the usual ranges and delay with
    // middling rates, so a broken table still gives an opponent that fights.
    static ConfigAIRecord DefaultProfile();

    // Finds the fighter and reads the match's AI profile; a practice opponent has none to read and
    // takes the default profile without asking for one.
    void InitData(bool practice = false);
    // Finds the profile with this id in the AI table; the default profile (logged once per id)
    // when none exists.
    void LoadProfile(int id);

    void IdleStateThinking();
    void MoveStateThinking();
    void ChargeEnergyStateThinking(bool isMaxKi);
    void AtkComboThinking(int comboIndex, bool isHitOp, bool isHitGuard);
    void DashAtkThinking();
    void BlockStateThinking();
    void NormalMoveThinking();
    void StrongAtkThinking();
    void CounterThinking();
    void EndCurrentTask();
    // How long a run of hit stuns may hold this opponent before it breaks free and guards (0: no
    // limit). The slowest profiles would otherwise never get to act against a steady combo: their
    // action comes after the next hit has already landed.
    float StunChainCap() const;
    // Out of a capped run of stuns: guard against the rest of the combo.
    void BreakFree();
    void CompleteTask();
    void ForceStopTask();
    void ResetAlertData();

    TaskIndex GetNewTask();
    TaskIndex ChooseMeleeTask();
    // A percentage roll: a fresh draw taken modulo 100, below `rate`.
    bool Roll(int rate);
    float Distance() const;

    void OnDisable() override;

private:
    int Draw();
    void Go(AIState s);
    void Switch(TaskIndex t);
    void Delayed(AIState s, float seconds);
    void Block(float seconds);
    // The answers to the player's latest state change; true when one was taken. `d` is the
    // distance to the player once the energy alerts have been looked at.
    bool Reactions(float& d);
    sky::Vec2 DirectionToPlayer() const;
    sky::Routine ExecuteState(AIState nextState, float delay);
};
