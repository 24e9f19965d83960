/*
 * Turns a running fight into bytes and back, and advances it one fixed frame at a time. Save,
 * Restore and Hash all go through Walk, where the archive's direction decides whether a value is
 * written or read, so both directions share one order. Walk checks the layout first, then visits
 * the match, the random state, the fighters, the pooled effects and the registered extras. Step
 * holds the caller's input just while the engine runs that frame.
 */
#include "battle/BattleFight.h"

#include "battle/InGameManager.h"
#include "fighter/FighterControl.h"
#include "fighter/FighterMoveController2D.h"
#include "platform/Engine.h"
#include "platform/NodeState.h"
#include "platform/Pool.h"
#include "skills/FingerBeam.h"
#include "skills/Havoran.h"
#include "skills/KiBlast.h"
#include "visuals/FighterAnimator.h"
#include "visuals/FighterEffectSpawner.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;

// Any side other than 0 means the second fighter. Null covers an empty slot, a destroyed character
// and one that is not a FighterControl, so callers test the result.
FighterControl* Side(const InGameManager& m, int side) {
    BaseCharacter* c = side == 0 ? m.playerP1 : m.npcP2;
    return c && !c->IsDestroyed() ? dynamic_cast<FighterControl*>(c) : nullptr;
}

// Only one pool is walked: the first side's if it has one, otherwise the second's.
sky::SpawnPool* EffectPool(const InGameManager& m) {
    for (int side = 0; side < 2; ++side)
        if (FighterControl* f = Side(m, side); f && f->effectSpawner && f->effectSpawner->effectPool)
            return f->effectSpawner->effectPool;
    return nullptr;
}

// A skill's owner is saved as the side that fired it (-1: none).
void PersistOwner(sky::StateArchive& ar, BaseSkill& skill, const InGameManager& m) {
    int8_t side = -1;
    if (skill.owner == Side(m, 0)) side = 0;
    if (skill.owner == Side(m, 1)) side = 1;
    // A missing side is null too, so a null owner would match it above and be saved as 0 or 1;
    // this puts it back to -1.
    if (!skill.owner) side = -1;
    ar(side);
    if (ar.loading()) skill.owner = side < 0 ? nullptr : Side(m, side);
}

} // namespace

BattleFight::BattleFight(InGameManager& battle) : battle_(battle) {
    SetCurrent(this);
}

BattleFight::~BattleFight() {
    // If a newer fight has already made itself current, it must stay so when this one goes.
    if (Current() == this) SetCurrent(nullptr);
}

int64_t BattleFight::Frame() const {
    return battle_.fightFrame;
}

bool BattleFight::Walk(sky::StateArchive& ar, FightState* out) const {
    InGameManager& m = battle_;
    auto part = [&](const char* name, auto&& body) {
        const auto begin = static_cast<uint32_t>(ar.offset());
        body();
        if (out) out->parts.push_back({name, begin, static_cast<uint32_t>(ar.offset())});
    };
    sky::SpawnPool* pool = EffectPool(m);

    // What the rest of the image is laid out by: a state of another fight is refused here,
    // before anything has changed.
    bool sameFight = true;
    part("layout", [&] {
        int32_t layout[6] = {Side(m, 0) ? 1 : 0,
                             Side(m, 1) ? 1 : 0,
                             m.sideRows[0],
                             m.sideRows[1],
                             static_cast<int32_t>(extras_.size()),
                             pool ? static_cast<int32_t>(pool->SpannedCount()) : -1};
        // Starts as a copy of the present layout: saving writes it out, loading overwrites it and
        // leaves `layout` to compare with. The first five values must be equal. The last need only
        // fit the pool: a state spanning 12 instances loads into a pool of 20 but not into one of
        // 10.
        int32_t saved[6];
        std::copy(std::begin(layout), std::end(layout), std::begin(saved));
        ar(saved);
        if (ar.loading())
            sameFight = std::equal(saved, saved + 5, layout) && !ar.failed() &&
                        saved[5] <= (pool ? static_cast<int32_t>(pool->InstanceCount()) : -1);
    });
    if (!sameFight) return false;

    part("match", [&] { m.PersistMatch(ar); });
    part("random", [&] { ar(sky::Rand().state); });
    static const char* const kNames[2][5] = {{"p1", "p1.states", "p1.mover", "p1.anim", "p1.input"},
                                             {"p2", "p2.states", "p2.mover", "p2.anim", "p2.ai"}};
    for (int side = 0; side < 2; ++side) {
        FighterControl* f = Side(m, side);
        if (!f) continue;
        const char* const* name = kNames[side];
        part(name[0], [&] { f->PersistBody(ar); });
        part(name[1], [&] { f->PersistStates(ar); });
        part(name[2], [&] {
            if (f->moveHandler) f->moveHandler->Persist(ar);
        });
        part(name[3], [&] { f->PersistAnimation(ar); });
        part(f->HumanDriven() ? kNames[0][4] : kNames[1][4], [&] { f->PersistDriver(ar); });
    }
    if (pool) {
        part("effects", [&] { pool->Persist(ar); });
        // The skills of the instances now out (the spawn flags above were restored first).
        part("blasts", [&] {
            // No count or node identity is written here, so loading pairs records with instances
            // by visit order, which must be the same as when saving.
            pool->ForEachSpawned([&](sky::Node* n) {
                if (auto* b = n->GetComponent<KiBlast>()) {
                    sky::PersistTransform(ar, n);
                    PersistOwner(ar, *b, m);
                    b->Persist(ar);
                }
            });
        });
        part("beams", [&] {
            pool->ForEachSpawned([&](sky::Node* n) {
                if (auto* h = n->GetComponent<Havoran>()) {
                    sky::PersistTransform(ar, n);
                    PersistOwner(ar, *h, m);
                    h->Persist(ar);
                }
                if (auto* b = n->GetComponent<FingerBeam>()) {
                    sky::PersistTransform(ar, n);
                    PersistOwner(ar, *b, m);
                    b->Persist(ar);
                }
            });
        });
        // Which beams are locked in a struggle, once every beam is back.
        part("locked", [&] {
            pool->ForEachSpawned([&](sky::Node* n) {
                if (auto* h = n->GetComponent<Havoran>()) h->PersistLock(ar, pool);
            });
        });
    }
    // Extras carry no identity in the bytes and the layout compares only their number, so they
    // must be registered in the same order when saving and loading.
    for (const ExtraPart& extra : extras_)
        part(extra.name.c_str(), [&] { extra.persist(ar); });
    return !ar.failed();
}

int BattleFight::AddPart(std::string name, PartPersist persist) {
    extras_.push_back({nextPartId_, std::move(name), std::move(persist)});
    // Ids count up and are not reused, so removing a part twice cannot take out a later one.
    return nextPartId_++;
}

void BattleFight::RemovePart(int id) {
    std::erase_if(extras_, [id](const ExtraPart& p) { return p.id == id; });
}

void BattleFight::Save(FightState& into) const {
    into.bytes.clear();
    into.parts.clear();
    into.frame = battle_.fightFrame;
    sky::StateArchive ar(into.bytes);
    Walk(ar, &into);
}

bool BattleFight::Restore(const FightState& from) {
    sky::StateArchive ar(from.bytes.data(), from.bytes.size());
    if (!Walk(ar, nullptr)) return false;
    // Set only once the walk has succeeded; a refused state leaves the frame number alone.
    battle_.fightFrame = from.frame;
    // The displays catch up with the restored state.
    for (int side = 0; side < 2; ++side)
        if (FighterControl* f = Side(battle_, side)) f->RefreshDisplays();
    return true;
}

void BattleFight::Step(const FrameInput& input) {
    // Supplied() returns this input during the engine step; after the reset it returns null and
    // the fighters read their devices again.
    supplied_ = input;
    if (sky::Engine* e = sky::Engine::Current()) e->Step(kFrame);
    supplied_.reset();
}

uint64_t BattleFight::Hash() const {
    Save(scratch_);
    return scratch_.Hash();
}
