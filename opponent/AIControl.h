// The opponent's decision maker. It has no frame step of its own: each opponent state calls one
// thinking operation at fixed points, and the AI keeps an intention, rolls against its profile's
// percentages, and sends the fighter to a state at once or after a short delay.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "fighter/StateID.h"
#include "foundation/ConfigAI.h"
#include "opponent/AIFighter.h"
#include "opponent/TaskIndex.h"
#include "platform/Object.h"
#include "platform/StateArchive.h"

class AIControl : public sky::Component {
public:
    static constexpr float kStunChainCapEasy =
        1.2f; // seconds of stuns in a row (hit-stops included) before EASY breaks free
    static constexpr float kBreakFreeGuard = 0.6f; // seconds of guard once free
    AIFighter* owner = nullptr;
    sky::Node* ownNode = nullptr;
    ConfigAIRecord aiParam = DefaultProfile();
    TaskIndex currentTask = TaskIndex::None;
    bool isChangingState = false;
    std::string pendingRoutine; // name of the pending delayed action, empty when none
    AIState pendingState = AIState::Idle;
    double pendingDue = 0; // the fight time (FightHost::FightTime) it falls due

    // The player's move the AI answers this opponent frame step, seen for exactly that step: it
    // shows a reaction delay after the move began (see Notice), if the player is still in it.
    bool alertNormalMove = false;
    bool alertUltimateMove = false;
    bool alertAtkCombo = false;
    bool alertAtkStrong = false;
    bool alertCounter = false;
    bool alertDash = false;
    // The move being answered is the third of the same in a row: the AI has read the pattern and
    // answers it for sure, with the move that beats it.
    bool alertRepeated = false;

    // A human's reaction time, in opponent frames, for a profile's difficulty.
    struct ReactionRange {
        int min, max;
    };
    static ReactionRange ReactionFrames(int difficulty);
    // Percentages of the answers that differ by difficulty: blocking the strong attack, firing
    // back at an ultimate, and the frames between the AI's pushes in a beam struggle.
    static int BlockStrongRate(int difficulty);
    static int AnswerUltimateRate(int difficulty);
    // How often a combo that is landing stops after a hit instead of going on to the next step:
    // an easy opponent lets go of its combos as a beginner does.
    static int ComboDropRate(int difficulty);
    static ReactionRange StrugglePushFrames(int difficulty);
    // Frames of fighting before an EASY opponent transforms or fires its ultimate.
    static constexpr int kEasyPatienceFrames = 20 * 30;

    // The player's move waiting for the reaction delay (NullStateID: none), the fight frame the
    // answer is due, and the player's last moves (newest last) for spotting one repeated.
    StateID seenMove = StateID::NullStateID;
    int64_t reactAtFrame = 0;
    std::array<StateID, 3> lastMoves{StateID::NullStateID, StateID::NullStateID, StateID::NullStateID};
    int fightFrames = 0;
    // The player began a move (or its ultimate's charge): the answer waits a reaction delay.
    void Notice(StateID move);
    // Once per opponent frame step, before its state runs: when the delay has passed and the
    // player is still in the move (`playerNow`), raises that move's alert for this step.
    void Tick(StateID playerNow);
    // Whether the big moves (transforming, the ultimate) may be chosen yet.
    bool Patient() const;
    // Frames the player has held its guard; after kGuardReadFrames the AI may open it with the
    // teleport strike, with this per-frame percentage.
    int playerGuardFrames = 0;
    static constexpr int kGuardReadFrames = 20;
    static int GuardBreakRate(int difficulty);
    // How often a repeated move is answered with the move that beats it.
    static int ReadPatternRate(int difficulty);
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
    // A draw in [min, max].
    int DrawIn(ReactionRange r);
    float Distance() const;

    void OnDisable() override;
    void Update() override;
    // The AI's memory and pending decision, for the saved fight (the profile is the match's).
    void Persist(sky::StateArchive& ar);

private:
    int Draw();
    void Go(AIState s);
    void Switch(TaskIndex t);
    void Delayed(AIState s, float seconds);
    void Block(float seconds);
    // The answers to the player's latest state change; true when one was taken. `d` is the
    // distance to the player once the energy alerts have been looked at.
    bool Reactions(float& d);
    bool AnswerPattern(float d);
    // The answer to an alert (or to a long guard) before anything else the state would do; a
    // waiting delayed action is dropped for it. True when one was taken.
    bool ReactFirst();
    bool GuardBreakChance() const;
    bool AnyAlert() const;
    void CancelPending();
    StateID playerMove_ = StateID::NullStateID; // the player's move seen last, while it lasts
    sky::Vec2 DirectionToPlayer() const;
};
