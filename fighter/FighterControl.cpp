/*
 * Runs one fighter of a pair: its state machine, its aim, its power levels, its saved fight and
 * both ends of a blow. Update steps the current state once per frame unless a hit-stop holds the
 * fighter. A blow starts in the attacker's hitOpponent, which settles the attacker's own state
 * first and then calls the victim's OnGetHit; that picks an intake by hit type, lets a guard or
 * counter turn the blow away, or takes damage and switches to a hit state. Both fighters are then
 * held for the same number of frames. BuildParts has to run before the rest, since it finds the
 * nodes and components used here.
 */
#include "fighter/FighterControl.h"

#include <algorithm>
#include <string_view>

#include "audio/AudioHandle.h"
#include "fighter/CheckAtkCollider.h"
#include "fighter/FightHost.h"
#include "fighter/FighterDump.h"
#include "fighter/FighterMoveController2D.h"
#include "fighter/StateIDJson.h"
#include "fighter/states/ReactionStates.h"
#include "fighter/states/SpecialMoveStates.h"
#include "foundation/EnumName.h"
#include "foundation/HitDataJson.h"
#include "platform/Events.h"
#include "platform/Fields.h"
#include "platform/Haptics.h"
#include "platform/Log.h"
#include "platform/NodeState.h"
#include "visuals/FighterAnimator.h"
#include "visuals/FighterEffectSpawner.h"
#include "visuals/GhostEffect.h"

FighterControl::FighterControl() = default;
FighterControl::~FighterControl() = default;

void FighterControl::Awake() {
    RegisterFightersDump();
}

void FighterControl::BuildParts(const std::vector<CharacterInfo>& levels, const std::string& namePrefix) {
    levelPowerInfo = levels;
    currentPowerLevel = 0;
    if (levelPowerInfo.empty()) {
        // Nothing to fight with; keep the fighter inert rather than index an empty list.
        sky::Log::Error("A fighter was built without power levels");
        levelPowerInfo.emplace_back();
        levelPowerInfo.back().atkData.resize(4);
    }
    node()->setName(namePrefix + currentPowerData().fighterName);
    ownNode = node();
    bodyTrans = node()->Find("BODY");
    if (!bodyTrans) {
        sky::Log::Error("Fighter template has no BODY child; one is made");
        bodyTrans = node()->CreateChild("BODY");
    }
    // The spawn node hangs under the body, so offsets measured from it turn and mirror with the
    // fighter.
    if (!tmpTrans) tmpTrans = bodyTrans->CreateChild("tmpTrans");
    tmpTrans->setLocalPosition({0, 0, 0});
    tmpTrans->setLocalScale({1, 1, 1});
    effectSpawner = GetComponent<FighterEffectSpawner>();
    if (effectSpawner) effectSpawner->Init();
    audioHandle = GetComponent<AudioHandle>();
    if (audioHandle) audioHandle->InitAudio(currentPowerData().soundData);
    ghostEffect = node()->GetComponentInChildren<GhostEffect>(true);
    animator = GetComponent<FighterAnimator>();
    moveHandler = GetComponent<FighterMoveController2D>();
    if (!moveHandler) moveHandler = node()->AddComponent<FighterMoveController2D>();
    if (sky::Node* sprite = bodyTrans->Find("SPRITE")) sprite->setLocalScale({15, 15, 1});
    // Only the sign of the body's x and y scale is kept, because the sign of x carries the facing:
    // (-2.5, 3, 1) becomes (-1, 1, 1).
    sky::Vec3 s = bodyTrans->localScale();
    bodyTrans->setLocalScale({s.x < 0 ? -1.0f : 1.0f, s.y < 0 ? -1.0f : 1.0f, s.z});
}

// Sets the state directly instead of through ChangeState, so nothing is exited or entered and no
// event goes out. PersistBody falls back to this same object when a saved fight has no owned state
// as its current one.
void FighterControl::EnterNullState() {
    nullState_ = std::make_unique<NullState>();
    currentState = nullState_.get();
}

// The new state is made current before EnterState runs, so code called from there already sees it.
// Passing the current state exits and enters it again. Once dead is set every switch is dropped,
// so a state meant to show the fall has to be entered before that flag goes up.
void FighterControl::ChangeState(BasicState* nextState) {
    if (dead || !nextState) return;
    if (currentState) currentState->ExitState();
    currentState = nextState;
    nextState->EnterState();
    if (sky::Events::Enabled("state"))
        sky::Events::Emit("state", {{"fighter", SideName()},
                                    {"state", EnumName(nextState->ID())},
                                    {"class", nextState->ClassName()},
                                    {"reload", false}});
    OnStateEntered(nextState->ID());
}

void FighterControl::ReportReload(BasicState* state) {
    if (sky::Events::Enabled("state"))
        sky::Events::Emit("state", {{"fighter", SideName()},
                                    {"state", EnumName(state->ID())},
                                    {"class", state->ClassName()},
                                    {"reload", true}});
}

bool FighterControl::isGrounded() const {
    return moveHandler && moveHandler->isGrounded();
}

// The body's right axis points away from an opponent on the left, because the mirrored x scale
// turns the drawing round again. With this fighter at (0, 0) and the opponent at (-3, 4), x scale
// is -1 and right is (0.6, -0.8), so the mirrored front points at (-0.6, 0.8). Equal x counts as
// left.
void FighterControl::UpdateFacingEnemy() {
    if (!opponent || !bodyTrans) return;
    sky::Vec3 me = ownNode->position(), op = opponent->node()->position();
    bool opLeft = op.x <= me.x;
    isFacingRight = !opLeft;
    bodyTrans->setLocalScale({opLeft ? -1.0f : 1.0f, 1, 1});
    // On the ground the fighter stays upright and only mirrors, however high the opponent is.
    if (isGrounded()) {
        bodyTrans->setRight({1, 0, 0});
        return;
    }
    sky::Vec3 dir = opLeft ? (me - op).normalized() : (op - me).normalized();
    if (dir.magnitude() > 0) bodyTrans->setRight(dir);
}

// Tilts the body toward the opponent even on the ground, unlike UpdateFacingEnemy. It leaves
// isFacingRight alone, so a grounded GetAtkDirection keeps using the side UpdateFacingEnemy last
// stored.
void FighterControl::ForceFacingEnemy() {
    if (!opponent || !bodyTrans) return;
    sky::Vec3 me = ownNode->position(), op = opponent->node()->position();
    bool opLeft = op.x <= me.x;
    bodyTrans->setLocalScale({opLeft ? -1.0f : 1.0f, 1, 1});
    sky::Vec3 dir = opLeft ? (me - op).normalized() : (op - me).normalized();
    if (dir.magnitude() > 0) bodyTrans->setRight(dir);
}

// Clears the tilt only; the mirroring in the body's scale stays.
void FighterControl::StopFacingEnemy() {
    if (bodyTrans) bodyTrans->setLocalEulerAngles({0, 0, 0});
}

sky::Vec3 FighterControl::GetOpDirection() const {
    if (!opponent) return {};
    return (opponent->node()->position() - ownNode->position()).normalized();
}

// A grounded attack goes straight along the facing, an airborne one straight at the opponent. In
// the air without an opponent the result is the zero vector, so callers can't count on a unit
// length.
sky::Vec3 FighterControl::GetAtkDirection() const {
    if (isGrounded()) return {isFacingRight ? 1.0f : -1.0f, 0, 0};
    return GetOpDirection();
}

// Lets the node tree do the conversion: the offset is set as a local position under the body and
// read back in world space. For an untilted body at (10, 0, 0) facing left, under an unscaled
// root, offset (2, 1, 0) gives (8, 1, 0).
sky::Vec3 FighterControl::CalculateSpawnPosition(sky::Vec3 offset) {
    tmpTrans->setLocalPosition(offset);
    return tmpTrans->position();
}

void FighterControl::ChangeAnimationController(const std::string& animatorController) {
    if (animator) animator->ChangeSkin(animatorController);
}

// Has to run again after each change of power level, as PowerUpLevel and PersistBody do, because
// the hit records and their effects belong to the level. States the side left out of its table are
// skipped.
void FighterControl::LoadStateData() {
    for (BasicState* s : {states.idle, states.move, states.atkCombo[0], states.atkCombo[1],
                          states.atkCombo[2], states.atkCombo[3], states.dash, states.superMove,
                          states.counter, states.normalMove, states.ultimateMove})
        if (s) s->LoadData();
    if (effectSpawner)
        for (const HitData& h : currentPowerData().hitDataList)
            if (h.hasHitFx()) effectSpawner->RegisterEffect(h.hitFx, 1, 1);
}

void FighterControl::PowerUpLevel() {
    currentPowerLevel += 1;
    int levels = int(levelPowerInfo.size());
    // At the last level the call changes nothing but the index, which is put back. Past this point
    // the level is at least 1, so a previous level exists.
    if (currentPowerLevel >= levels) {
        currentPowerLevel = levels - 1;
        return;
    }
    const CharacterInfo& now = currentPowerData();
    const CharacterInfo& prev = previousPowerData();
    if (now.animatorController != prev.animatorController) ChangeAnimationController(now.animatorController);
    maxKI = now.maxKI;
    // The energy is set again to its own value after the maximum changed, so it is applied against
    // the new maximum.
    SetKI(KI());
    float f = HpBoostFactor();
    int prevMax = int(float(prev.maxHP) * f);
    maxHP = int(float(now.maxHP) * f);
    // The health already lost stays lost while the maximum grows: with 60 of 100 and a new maximum
    // of 150, the fighter gets 150 + 60 - 100 = 110. Both maxima take the same boost factor and
    // the same rounding down, so the difference between them is consistent.
    SetHP(maxHP + HP() - prevMax);
    LoadStateData();
    if (audioHandle && !audioHandle->isMute) audioHandle->LoadAudio(now.soundData);
    if (hub) hub->SetForm(currentPowerLevel);
}

// One routine both saves and loads, so the order of the ar calls is the format and has to be the
// same in both directions. Values are written even when the part they describe is absent.
void FighterControl::PersistBody(sky::StateArchive& ar) {
    int32_t level = currentPowerLevel;
    ar(level);
    // A level outside this fighter's list is ignored and the present one kept, so currentPowerData
    // is not asked for a level that doesn't exist.
    if (ar.loading() && !ar.failed() && level != currentPowerLevel && level >= 0 &&
        level < int(levelPowerInfo.size())) {
        // Another power level: its look and its states' data come back with it.
        currentPowerLevel = level;
        ChangeAnimationController(currentPowerData().animatorController);
        LoadStateData();
        if (audioHandle && !audioHandle->isMute) audioHandle->LoadAudio(currentPowerData().soundData);
    }
    ar(isFacingRight, canBeDashAtk, canCounterAtk, dead, maxHP, hp, maxKI, ki, currentHitDataIndex);
    ar(hitStopFrom, hitStopTo, animationHeld_, guardWear);
    sky::PersistTransform(ar, node());
    sky::PersistTransform(ar, bodyTrans);
    // A pointer means nothing in another process, so the state is saved as its place in
    // ownedStates_, with -1 for the null state. MakeState calls therefore have to come in the same
    // order wherever a fight is saved and restored.
    int32_t current = -1;
    for (size_t i = 0; i < ownedStates_.size(); ++i)
        if (ownedStates_[i].get() == currentState) current = int32_t(i);
    ar(current);
    // The state is put back without EnterState, which would start it afresh; its progress comes
    // from PersistStates.
    if (ar.loading() && !ar.failed())
        currentState = current >= 0 && size_t(current) < ownedStates_.size()
                           ? ownedStates_[size_t(current)].get()
                           : nullState_.get();
    if (effectSpawner) effectSpawner->Persist(ar);
    bool ghost = ghostEffect && ghostEffect->isActive;
    ar(ghost);
    // The ghost effect is started or stopped only when the saved flag differs from what is
    // running, so one already in the right condition is not restarted.
    if (ar.loading() && ghostEffect && ghost != ghostEffect->isActive) {
        if (ghost)
            ghostEffect->RunGhostFx(ghostEffect->color);
        else
            ghostEffect->StopGhostFx();
    }
}

void FighterControl::PersistAnimation(sky::StateArchive& ar) {
    if (animator) animator->Persist(ar);
    // After the detector's switch: switching it on clears the flag.
    sky::Node* detectorNode = animator ? animator->attackCollider : nullptr;
    // Without a detector a false is still written, which keeps the archive's layout the same for
    // every fighter.
    auto* detector = detectorNode ? detectorNode->GetComponent<CheckAtkCollider>() : nullptr;
    bool spent = detector && detector->isChecked;
    ar(spent);
    if (ar.loading() && detector) detector->isChecked = spent;
}

void FighterControl::PersistStates(sky::StateArchive& ar) {
    for (auto& s : ownedStates_)
        s->Persist(ar);
}

void FighterControl::RefreshDisplays() {
    if (!hub) return;
    hub->SetHp(maxHP > 0 && hp > 0 ? float(hp) / float(maxHP) : 0.0f);
    hub->SetKi(ki, maxKI);
    hub->SetForm(currentPowerLevel);
}

void FighterControl::StartFight() {
    ChangeState(states.idle);
}

void FighterControl::Update() {
    // A stopped clock (pause, the training room's frame step and slow motion) stops the fighter
    // whole: no state step and no input read, so each frame it does run is a full, ordinary one.
    if (sky::Time().timeScale <= 0) return;
    // The animation is touched only when the hold begins or ends, not on each frame.
    const bool held = HeldByHit();
    if (held != animationHeld_) SetAnimationHeld(held);
    if (held) {
        ReadControlsWhileHeld();
        return;
    }
    // Wear heals only on frames that really run, so a hit-stop pauses it. At 2 a frame, a wear of
    // 45 is gone after 23 frames.
    if (guardWear > 0 && currentState != states.block)
        guardWear = std::max(0, guardWear - kGuardHealPerFrame);
    StepFrame();
}

// The tests run from the most specific to the general, so their order decides: a blocked Hard blow
// holds 2 frames, not 5. The result is compared by its text, so it has to be spelled as EmitHit's
// callers spell it.
int FighterControl::HitStopFrames(const HitData& hit, const char* result) {
    using I = HitDataIndexName;
    if (hit.hitDirection == HitDirection::None) return 1; // a push, not a blow
    if (std::string_view(result) == "blocked") return 2;
    if (std::string_view(result) == "countered") return 4;
    if (hit.index == I::ULTIMATE_MOVE_1) return 2; // the beam's run of small hits
    if (hit.index == I::ULTIMATE_MOVE_0 || hit.index == I::ULTIMATE_MOVE_LOSE) return 8;
    switch (hit.hitType) {
    case HitType::Normal:
        return 3;
    case HitType::Hard:
    case HitType::Broken:
        return 5;
    }
    return 3;
}

void FighterControl::HoldForHit(int frames) {
    if (frames <= 0) return;
    const int64_t now = FightHost::Current().FightFrame();
    // The hold starts on the next frame, and only a finished hold gets a new start. A 3-frame hold
    // set on frame 100 covers 101 to 103; a 5-frame one set on 102 stretches it to 107 and keeps
    // 101 as the start.
    if (hitStopTo < now) hitStopFrom = now + 1;
    hitStopTo = std::max(hitStopTo, now + frames);
    if (!animationHeld_) SetAnimationHeld(true);
}

bool FighterControl::ChargingUltimate() const {
    if (!currentState || currentState != states.ultimateMove) return false;
    // Until its own beam has been out for a frame: a beam made this frame is not in the physics
    // queries yet, and the other beam would strike the fighter through it.
    const auto* u = static_cast<const UltimateMoveStateBase*>(currentState);
    // With launchFrame 50 this is still true on frames 50 and 51 and turns false on 52.
    return !u->isSpawnProjectile || FightHost::Current().FightFrame() - u->launchFrame < 2;
}

BaseSkill* FighterControl::UltimateBeam() const {
    if (!currentState || currentState != states.ultimateMove) return nullptr;
    return static_cast<const UltimateMoveStateBase*>(currentState)->superSkill;
}

// Both ends count as held. The starting values, 0 and -1, make an empty range, so a new fighter is
// not held.
bool FighterControl::HeldByHit() const {
    const int64_t now = FightHost::Current().FightFrame();
    return now >= hitStopFrom && now <= hitStopTo;
}

// Releasing sets the skeleton's speed to 1 whatever it was before the hold, so a custom time scale
// does not survive a hit-stop.
void FighterControl::SetAnimationHeld(bool held) {
    animationHeld_ = held;
    if (animator && animator->skeleton) animator->skeleton->timeScale = held ? 0.0f : 1.0f;
}

void FighterControl::StepFrame() {
    if (!currentState) return;
    currentState->ExecuteState();
    // Goes through currentState again on purpose: if ExecuteState switched states, the new one is
    // asked for its next state, not the one just left.
    currentState->CheckNextState();
}

void FighterControl::HitFeedback() {
    FightHost::Current().Shake(false);
    // A hit the player lands is felt as well (one the player takes: PlayerControl::HitFeedback).
    auto* striker = dynamic_cast<FighterControl*>(opponent);
    // A striker's pulse is given only when the victim's side doesn't feel hits itself, so one blow
    // doesn't pulse from both ends.
    if (!FeelsHits() && striker && striker->FeelsHits() && FightHost::Current().VibrateOn())
        sky::Haptics::Hit();
}

// The intake leaves its outcome in lastHitResult_ through EmitHit, and the hold length is read
// from it afterwards. A counter blow delivered inside the intake sets its own hold on both
// fighters, and HoldForHit keeps the longer one.
void FighterControl::OnGetHit(const HitData& hit, sky::Vec3 position) {
    lastHitResult_ = "taken";
    switch (hit.hitType) {
    case HitType::Normal:
        OnGetNormalHit(hit, position);
        break;
    case HitType::Hard:
        OnGetHardHit(hit);
        break;
    case HitType::Broken:
        OnGetBrokenHit(hit);
        break;
    }
    if (hit.hitDirection != HitDirection::None) HitFeedback();
    // The knock-out blow holds longest.
    const int hold = dead ? 8 : HitStopFrames(hit, lastHitResult_);
    HoldForHit(hold);
    if (auto* other = dynamic_cast<FighterControl*>(opponent)) other->HoldForHit(hold);
}

void FighterControl::EmitHit(const HitData& hit, int lost, const char* result) {
    // Stored before the check for listeners, because the hit-stop depends on the result even when
    // nobody takes the events.
    lastHitResult_ = result;
    if (!sky::Events::Enabled("hit")) return;
    sky::Events::Emit("hit", {{"victim", SideName()},
                              {"index", EnumName(hit.index)},
                              {"hitType", EnumName(hit.hitType)},
                              {"damage", lost},
                              {"hp", HP()},
                              {"result", result}});
}

void FighterControl::TakeDamageAndReact(const HitData& hit, HitStateBase* state, StateID id) {
    // Read before the damage, which can knock the fighter out and change its state.
    StateID before = stateID();
    int hpBefore = HP();
    OnGetDamage(hit.damage);
    // Reports the health really lost, after scaling and the training floor, not the record's
    // damage: a 20-point blow scaled to 15 is reported as 15.
    EmitHit(hit, hpBefore - HP(), "taken");
    if (!state) return;
    // The record has to be in place before the state is re-armed or entered, so that the reaction
    // starts from this blow and not the last one.
    state->hitData = hit;
    // A knocked-out fighter stays in its fall: neither a re-arm nor a switch may move it again.
    if (dead) return;
    // A second blow of the same kind restarts the hit state in place, without exit or entry, and
    // is reported as a reload.
    if (before == id && currentState == state) {
        state->ReloadState(nullptr);
        ReportReload(state);
    } else {
        ChangeState(state);
    }
}

// A raised guard is looked at first, then the counter stance. False means the caller goes on to
// deal the damage in full, which also happens to the blow that breaks the guard.
bool FighterControl::TurnAwayHit(const HitData& hit, const sky::Vec3* sparkAt) {
    if (currentState && currentState == states.block) {
        // The training room's guard turns everything away, as its dummy settings promise.
        if (!trainingMode) guardWear += std::max(0, hit.damage);
        // Wear counts the record's damage before any scaling, and has to pass the limit, not just
        // reach it. With 1000 maximum health the limit is 150: a wear of 140 survives a 10-point
        // blow and breaks on a 20-point one.
        if (float(guardWear) > kGuardBreakShare * float(maxHP)) {
            guardWear = 0;
            if (sky::Events::Enabled("guardBreak"))
                sky::Events::Emit("guardBreak", {{"fighter", SideName()}});
            GuardBroken();
            return false; // the blow lands
        }
        currentState->ReloadState(nullptr);
        EmitHit(hit, 0, "blocked");
        return true;
    }
    if (!canCounterAtk || currentState != states.counter || !hit.canCounter) return false;
    EmitHit(hit, 0, "countered");
    const HitData* c = GetHitData(HitDataIndexName::COUNTER);
    if (c && opponent) {
        HitCopy counter(*this, *c); // the opponent's reaction may change this fighter's records
        // The attacker takes the counter blow here, in the middle of its own hitOpponent call, so
        // its state may already have changed when that call resumes.
        opponent->OnGetHit(counter.hit, {0, 0, 0});
    } else if (!c) {
        sky::Log::Error("No hit record COUNTER for a counter");
    }
    states.counter->ReloadState(nullptr);
    ReportReload(states.counter);
    if (sparkAt && c && c->hasHitFx() && effectSpawner)
        if (sky::Node* fx = effectSpawner->SpawnEffect(c->hitFx))
            fx->setPosition(*sparkAt + GetOpDirection());
    return true;
}

void FighterControl::OnGetNormalHit(const HitData& hit, sky::Vec3 position) {
    if (TurnAwayHit(hit, &position)) return;
    TakeDamageAndReact(hit, states.hitNormal, StateID::HitNormalStateID);
}

void FighterControl::OnGetHardHit(const HitData& hit) {
    if (TurnAwayHit(hit, nullptr)) return;
    TakeDamageAndReact(hit, states.hitHard, StateID::HitHardStateID);
}

// Skips TurnAwayHit, so neither guard nor counter stops this blow and the guard gathers no wear
// from it. The reaction is shared with the normal hit.
void FighterControl::OnGetBrokenHit(const HitData& hit) {
    TakeDamageAndReact(hit, states.hitNormal, StateID::HitNormalStateID);
}

void FighterControl::OnGetDamage(int damage) {
    if (trainingMode && !trainingTakesDamage) return;
    damage = ScaleDamage(damage);
    const int before = HP();
    hp = before - damage;
    // Training health stops at 1: 5 minus 20 gives 1. Taking the smaller of the old health and 1
    // keeps this floor from raising a fighter that was already below it.
    if (trainingMode && hp < 1) hp = std::min(before, 1);
    if (hp > 0) {
        if (hub) hub->SetHp(maxHP > 0 ? float(hp) / float(maxHP) : 0.0f);
    } else {
        OnDead();
    }
}

void FighterControl::EmitKO() {
    if (sky::Events::Enabled("ko")) sky::Events::Emit("ko", {{"fighter", SideName()}});
}

namespace {
// Records are held by pointer so that growing the list for a nested blow doesn't move the ones
// still referenced by blows under way. Slots are handed out like a stack, which works because
// HitCopy objects end in the reverse order of their making.
HitData& NextHitCopy(std::vector<std::unique_ptr<HitData>>& copies, size_t& inUse) {
    if (inUse == copies.size()) copies.push_back(std::make_unique<HitData>());
    return *copies[inUse++];
}
} // namespace

FighterControl::HitCopy::HitCopy(FighterControl& f, const HitData& from)
    : hit(NextHitCopy(f.hitCopies_, f.hitCopiesInUse_)), f_(f) {
    hit = from;
}

// The opponent's state is judged before it reacts, and the attacker's own reloads, sparks and
// sounds are done first. OnGetHit comes last because a counter inside it can put this fighter into
// a hit state, and a reload after that would reach the wrong state.
void FighterControl::hitOpponent(sky::Vec3 position) {
    if (!opponent) return;
    // A super move that meets an opponent in the middle of a combo is dropped whole: no damage,
    // effect or hold.
    if (currentState == states.superMove && opponent->stateID() == StateID::AtkComboStateID) return;
    const HitData* found = GetHitData(currentHitDataIndex);
    if (!found) {
        sky::Log::Errorf("No hit record {} at this power level; the hit is dropped",
                         EnumName(currentHitDataIndex));
        return;
    }
    HitCopy copy(*this, *found); // the victim's reaction may change this fighter's level records
    const HitData& hit = copy.hit;
    bool countered =
        opponent->canCounterAtk && opponent->stateID() == StateID::CounterStateID && hit.canCounter;
    bool inCombo = currentState && currentState->ID() == StateID::AtkComboStateID;
    // A countered blow gives the attacker no spark, sound or combo progress; the counter's own
    // spark comes from TurnAwayHit.
    if (!countered) {
        if (opponent->stateID() == StateID::BlockStateID && !hit.canBreakBlock) {
            AtkReloadParam p(false, true);
            // A block is told to whatever state the attacker is in, while a clean hit below is
            // told only to a combo.
            if (currentState) currentState->ReloadState(&p);
            if (inCombo) {
                if (effectSpawner) effectSpawner->SpawnBlockFX(position);
                PlaySound(SoundIndex::HIT_3);
            }
        } else {
            if (hit.hasHitFx() && effectSpawner)
                if (sky::Node* fx = effectSpawner->SpawnEffect(hit.hitFx))
                    fx->setPosition(position + GetOpDirection() * 10);
            PlaySound(hit.hitSound);
            if (inCombo) {
                AtkReloadParam p(true, false);
                currentState->ReloadState(&p);
            }
        }
    }
    if (currentHitDataIndex == HitDataIndexName::SUPER_ATK_PUSH && currentState)
        currentState->ReloadState(nullptr);
    opponent->OnGetHit(hit, position);
}

void FighterControl::OnPause() {
    if (audioHandle && !audioHandle->isMute) audioHandle->PauseSound(SoundIndex::None);
}

void FighterControl::OnResume() {
    if (audioHandle && !audioHandle->isMute) audioHandle->ResumeSound(SoundIndex::None);
}

void FighterControl::Reflect(sky::Fields& f) {
    f("opMask", opMask);
}
