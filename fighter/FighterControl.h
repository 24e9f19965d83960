// What the player's and the opponent's controllers share: building the fighter's parts, the state
// table and the switch protocol, facing, aiming, power levels, the three hit intakes and the
// melee delivery. PlayerControl and NpcControl derive from it and fill in the side's differences
// through the virtual hooks at the bottom (damage scaling, hit feedback, who is told of a change).
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "fighter/BaseCharacter.h"
#include "platform/Engine.h"

class HitStateBase;

class FighterControl : public BaseCharacter {
public:
    // The side's states, as the shared states see them (owned by the controller).
    struct StateTable {
        BasicState* idle = nullptr;
        BasicState* move = nullptr;
        std::array<BasicState*, 6> atkCombo{};
        BasicState* dash = nullptr;
        BasicState* block = nullptr;
        BasicState* counter = nullptr;
        BasicState* chargeEnergy = nullptr;
        BasicState* normalMove = nullptr;
        BasicState* ultimateMove = nullptr;
        BasicState* superMove = nullptr;
        HitStateBase* hitNormal = nullptr;
        HitStateBase* hitHard = nullptr;
        BasicState* dead = nullptr;
        BasicState* win = nullptr;
    };
    StateTable states;

    FighterControl();
    ~FighterControl() override;

    void ChangeState(BasicState* nextState);
    // Reports a state that restarted itself without leaving (a chained dash, a second hit).
    void ReportReload(BasicState* state);
    void UpdateFacingEnemy();
    void ForceFacingEnemy();
    void StopFacingEnemy();
    sky::Vec3 GetAtkDirection() const;
    sky::Vec3 GetOpDirection() const;
    sky::Vec3 CalculateSpawnPosition(sky::Vec3 offset);
    void ChangeAnimationController(const std::string& animatorController);
    virtual void PowerUpLevel();
    void LoadStateData();
    bool isGrounded() const;

    void StartFight() override;
    void OnGetHit(const HitData& hit, sky::Vec3 position) override;
    void hitOpponent(sky::Vec3 position) override;
    void OnPause() override;
    void OnResume() override;

    void OnGetNormalHit(const HitData& hit, sky::Vec3 position);
    void OnGetHardHit(const HitData& hit);
    void OnGetBrokenHit(const HitData& hit);
    // Damage intake: health lost after the side's scaling; nothing in the training mode.
    virtual void OnGetDamage(int damage);

    // Hit-stop: a blow that lands holds both fighters still for a moment, longer for a stronger
    // blow, so the hit reads. The fighters' states and animations stand still; the camera, sparks,
    // projectiles and HUD go on. Counted in fight frames, so a replay holds the same frames.
    static int HitStopFrames(const HitData& hit, const char* result);
    // Holds this fighter for the `frames` frames after the current one (a longer hold wins).
    void HoldForHit(int frames);
    bool HeldByHit() const;
    bool ChargingUltimate() const override;
    BaseSkill* UltimateBeam() const override;
    // A guard wears down: the damage it turns away adds up, and once it passes kGuardBreakShare of
    // the fighter's maximum health the guard breaks and that blow lands. The wear heals by
    // kGuardHealPerFrame each frame the fighter is not blocking.
    static constexpr float kGuardBreakShare = 0.15f;
    static constexpr int kGuardHealPerFrame = 2;
    int guardWear = 0;
    // The frames [from, to] this fighter stands still for a hit.
    int64_t hitStopFrom = 0, hitStopTo = -1;

    // "player" or "npc", for events and the dump.
    virtual const char* SideName() const = 0;
    // A press asked for a move that cannot happen now; `why` is the short cue the player reads.
    virtual void MoveRefused(const char* why) { (void)why; }
    // This fighter's guard broke under the blows it turned away.
    virtual void GuardBroken() {}

    // The saved fight, in parts: the body (power level, health, energy, flags, transforms, the
    // current state), the states' own values, the animation and melee detector, and what drives the side
    // (the player's controls or the AI).
    void PersistBody(sky::StateArchive& ar);
    void PersistStates(sky::StateArchive& ar);
    void PersistAnimation(sky::StateArchive& ar);
    virtual void PersistDriver(sky::StateArchive& ar) { (void)ar; }
    // True for a side a person plays (its controls are part of the saved fight).
    virtual bool HumanDriven() const { return false; }
    // The side's health and energy display catches up with a restored fight.
    void RefreshDisplays();

    void Reflect(sky::Fields& f) override;
    void Awake() override;
    void Update() override;

protected:
    // Builds the parts shared by both sides: the name, body, spawn node, effects, sounds,
    // visuals, mover and the body scale. `namePrefix` is "Player_" or "NPC_".
    void BuildParts(const std::vector<CharacterInfo>& levels, const std::string& namePrefix);
    template <class T, class... A> T* MakeState(A&&... a) {
        auto s = std::make_unique<T>(std::forward<A>(a)...);
        T* raw = s.get();
        ownedStates_.push_back(std::move(s));
        return raw;
    }
    void EnterNullState();

    // Side hooks.
    virtual void StepFrame(); // the per-frame state machine step
    // A frame the fighter stands still for a hit: its controls are still read (a press made
    // meanwhile acts when the hold ends), nothing else runs.
    virtual void ReadControlsWhileHeld() {}
    virtual void OnStateEntered(StateID id) { (void)id; } // after a switch took effect
    virtual int ScaleDamage(int damage) const { return damage; }
    virtual float HpBoostFactor() const { return 1.0f; }
    virtual void HitFeedback(); // camera shake (and the player's pulse)
    // A side a person holds: the hits it takes and lands are felt in the hand.
    virtual bool FeelsHits() const { return false; }
    void EmitKO();

private:
    // A blow meets a raised guard (blocked) or a counter stance (countered, and the counter blow
    // answers it, its spark at `sparkAt` when given): true when the blow was turned away.
    bool TurnAwayHit(const HitData& hit, const sky::Vec3* sparkAt);
    void TakeDamageAndReact(const HitData& hit, HitStateBase* state, StateID id);
    void EmitHit(const HitData& hit, int lost, const char* result);
    // A blow is delivered from a copy of its record, since the victim's reaction may change the
    // records it came from. The copies are kept between blows (a record's text is not allocated
    // again); a blow delivered while another is under way takes the next one.
    class HitCopy {
    public:
        HitCopy(FighterControl& f, const HitData& from);
        ~HitCopy() { --f_.hitCopiesInUse_; }
        HitCopy(const HitCopy&) = delete;
        HitCopy& operator=(const HitCopy&) = delete;
        HitData& hit;

    private:
        FighterControl& f_;
    };
    void SetAnimationHeld(bool held);
    const char* lastHitResult_ = "";
    bool animationHeld_ = false;
    std::vector<std::unique_ptr<HitData>> hitCopies_;
    size_t hitCopiesInUse_ = 0;
    std::vector<std::unique_ptr<BasicState>> ownedStates_;
    std::unique_ptr<NullState> nullState_;
};

// Finds a live manager without creating one (fighters also run outside a battle scene).
template <class T> T* ExistingManager() {
    if (T::IsInstanceValid()) return T::I();
    return sky::FindObjectOfType<T>();
}
