// Named object pools: instances made once, then spawned and returned, never destroyed in play.
#include "platform/Pool.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/EngineInternal.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/StateArchive.h"

namespace sky {

namespace {
// The token lets a copied entry outlive its pool: check life before touching the pointer.
struct PoolRef {
    SpawnPool* pool;
    std::shared_ptr<Liveness> life;
};
std::vector<PoolRef>& Pools() {
    static std::vector<PoolRef> v;
    return v;
}
// Liveness is tested just before each call, because an earlier callback may have destroyed a later
// component.
void ForEachComponent(Node* n, void (Component::*fn)()) {
    for (auto& [c, life] : detail::ComponentWalk(n))
        if (life->alive && !c->IsDestroyed()) (c->*fn)();
}
} // namespace

void SpawnPool::Reflect(Fields& f) {
    f("poolName", poolName);
}

// Registration happens here, so Get, Of and the timers do not see a pool whose node has not yet
// been active.
void SpawnPool::Awake() {
    auto& v = Pools();
    if (std::none_of(v.begin(), v.end(), [this](auto& p) { return p.pool == this; }))
        v.push_back({this, liveness()});
}

void SpawnPool::OnDestroy() {
    // Instances lent to other parents go with the pool.
    for (auto& e : entries_)
        if (e.life && e.life->alive && !e.node->IsDestroyed()) {
            // An instance still below this node is left to the node's own destruction; only those
            // parented elsewhere are queued here.
            bool underPool = false;
            for (Node* p = e.node; p; p = p->parent())
                if (p == node()) underPool = true;
            if (!underPool) Destroy(e.node);
        }
    entries_.clear();
    auto& v = Pools();
    v.erase(std::remove_if(v.begin(), v.end(), [this](auto& p) { return p.pool == this; }), v.end());
}

// If pools share a name, the one that registered first wins.
SpawnPool* SpawnPool::Get(const std::string& name) {
    for (auto& p : Pools())
        if (p.life->alive && !p.pool->IsDestroyed() && p.pool->poolName == name) return p.pool;
    return nullptr;
}

SpawnPool* SpawnPool::Of(const Node* instance) {
    for (auto& p : Pools())
        if (p.life->alive && !p.pool->IsDestroyed() && p.pool->IsSpawned(instance)) return p.pool;
    return nullptr;
}

SpawnPool* SpawnPool::Create(const std::string& name, Node* parent) {
    Node* n = parent ? parent->CreateChild(name) : (Engine::Current() ? engine().CreateNode(name) : nullptr);
    if (!n) return nullptr;
    auto* pool = n->AddComponent<SpawnPool>();
    // Setting the name after the component is attached is fine even if Awake has already run: the
    // registry holds the pool pointer, and Get reads poolName at lookup.
    pool->poolName = name;
    return pool;
}

// The liveness test matters because a new node may get the address of a freed one. The returned
// pointer is valid only until entries_ grows.
SpawnPool::Entry* SpawnPool::Find(const Node* instance) {
    for (auto& e : entries_)
        if (e.node == instance && e.life && e.life->alive) return &e;
    return nullptr;
}

// Adds count more instances on each call rather than topping up to count. On a failed build it
// stops, and those already made stay in the pool.
bool SpawnPool::Preload(const std::string& templatePath, int count) {
    for (int i = 0; i < count; ++i) {
        auto r = detail::BuildTemplateFile(templatePath, node(), nullptr, true);
        if (!r) {
            Log::Error(r.error());
            return false;
        }
        detail::WakeTree(r.value()); // asleep until spawned: the root is inactive
        entries_.push_back({r.value(), templatePath, false, -1, r.value()->liveness()});
    }
    return true;
}

// Reuses the first free instance of this template and builds another when none is free, so the
// pool grows on demand. Returns null if the build fails or a callback destroys the instance.
Node* SpawnPool::Spawn(const std::string& templatePath, Vec3 pos, Vec3 euler, Node* parent) {
    Entry* free = nullptr;
    for (auto& e : entries_)
        if (!e.spawned && e.templatePath == templatePath && e.life && e.life->alive &&
            !e.node->IsDestroyed()) {
            free = &e;
            break;
        }
    if (!free) {
        auto r = detail::BuildTemplateFile(templatePath, node(), nullptr, true);
        if (!r) {
            Log::Error(r.error());
            return nullptr;
        }
        detail::WakeTree(r.value());
        entries_.push_back({r.value(), templatePath, false, -1, r.value()->liveness()});
        free = &entries_.back();
    }
    Node* inst = free->node;
    // Marked before activation, so a nested Spawn from a callback cannot pick the same instance.
    // Such a call may also grow entries_ and invalidate free, so only inst and life are used after
    // the callbacks start.
    free->spawned = true;
    free->despawnIn = -1;
    Node* target = parent ? parent : node();
    if (inst->parent() != target) inst->SetParent(target, false);
    // The world position and rotation are set after the parent change, which would otherwise shift
    // them, and before activation, so that enable callbacks see the final placement.
    inst->setPosition(pos);
    inst->setEulerAngles(euler);
    auto life = inst->liveness();
    inst->SetActive(true);
    if (!life->alive) return nullptr;
    ForEachComponent(inst, &Component::OnSpawned);
    if (onSpawned && life->alive) onSpawned(inst);
    return life->alive ? inst : nullptr;
}

// Clears the spawned flag first, so a callback that despawns the same instance gets a warning
// instead of recursing. The node and token are copied out because a callback that spawns may grow
// entries_ and leave e dangling.
void SpawnPool::DespawnNow(Entry& e) {
    Node* inst = e.node;
    auto life = e.life;
    e.spawned = false;
    e.despawnIn = -1;
    ForEachComponent(inst, &Component::OnDespawned);
    if (onDespawned && life->alive) onDespawned(inst);
    if (!life->alive || inst->IsDestroyed()) return;
    inst->SetActive(false);
    if (inst->parent() != node() && !node()->IsDestroyed()) inst->SetParent(node(), false);
}

void SpawnPool::Despawn(Node* instance, float delay) {
    Entry* e = Find(instance);
    if (!e || !e->spawned) {
        Log::Warning("SpawnPool '" + poolName +
                     "': Despawn of an instance that is not spawned from this pool");
        return;
    }
    if (delay > 0) {
        // A later call replaces the pending time, and a call with no delay returns the instance at
        // once and cancels the timer.
        e->despawnIn = delay;
        return;
    }
    DespawnNow(*e);
}

bool SpawnPool::IsSpawned(const Node* instance) const {
    for (auto& e : entries_)
        if (e.node == instance && e.life && e.life->alive) return e.spawned;
    return false;
}

void SpawnPool::DespawnAll() {
    // Indexed with the size read on each pass, because despawn callbacks may add entries.
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].spawned && entries_[i].life->alive) DespawnNow(entries_[i]);
}

int SpawnPool::SpawnedCount() const {
    int n = 0;
    for (auto& e : entries_)
        if (e.spawned && e.life && e.life->alive) ++n;
    return n;
}

void SpawnPool::UpdateTimers(float dt) {
    // A copy, since a despawn may create or destroy pools; kept between frames so it allocates
    // only when the number of pools grows.
    static std::vector<PoolRef> pools;
    pools.assign(Pools().begin(), Pools().end());
    for (auto& p : pools) {
        if (!p.life->alive || p.pool->IsDestroyed()) continue;
        auto& entries = p.pool->entries_;
        for (size_t i = 0; i < entries.size(); ++i) {
            Entry& e = entries[i];
            // A negative despawnIn means no timer is running.
            if (!e.spawned || e.despawnIn < 0 || !e.life->alive) continue;
            e.despawnIn -= dt;
            // The small tolerance absorbs rounding left by repeated subtraction, which could
            // otherwise hold the instance for one more frame.
            if (e.despawnIn <= 1e-5f) p.pool->DespawnNow(e);
            // The callback may have destroyed the pool, and entries would then refer to freed
            // memory.
            if (!p.life->alive) break;
        }
    }
    pools.clear();
}

// Length of the list up to the last spawned entry: out, free, out, free, free gives 3.
size_t SpawnPool::SpannedCount() const {
    size_t n = entries_.size();
    while (n > 0 && !entries_[n - 1].spawned)
        --n;
    return n;
}

// Entries are matched by index, so loading needs the same instances in the same order. It builds
// none, and refuses a count larger than the list before changing anything. Parent and transform
// are not part of this record.
bool SpawnPool::Persist(StateArchive& ar) {
    // Up to the last instance out: instances made after it (in a run that was then rewound) are
    // free and change nothing.
    auto count = static_cast<uint32_t>(SpannedCount());
    ar(count);
    if (ar.loading() && (ar.failed() || count > entries_.size())) return false;
    for (uint32_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        bool spawned = e.spawned;
        float despawnIn = e.despawnIn;
        // Read even for a dead entry, so that the following records stay aligned.
        ar(spawned, despawnIn);
        // Quietly: a restore neither plays an instance's spawn again nor tells of its return.
        if (ar.loading() && !ar.failed() && e.life->alive) {
            if (spawned != e.spawned) e.node->SetActive(spawned);
            e.spawned = spawned;
            e.despawnIn = despawnIn;
        }
    }
    // Entries beyond the saved count were free at the time of saving. With 3 saved and 5 present,
    // the last two are switched off if they are out.
    if (ar.loading())
        for (size_t i = count; i < entries_.size(); ++i)
            if (entries_[i].spawned && entries_[i].life->alive) {
                entries_[i].spawned = false;
                entries_[i].despawnIn = -1;
                entries_[i].node->SetActive(false);
            }
    return !ar.failed();
}

// fn must not make the pool grow: a new entry could invalidate the iteration.
void SpawnPool::ForEachSpawned(const std::function<void(Node*)>& fn) const {
    for (const Entry& e : entries_)
        if (e.spawned && e.life->alive) fn(e.node);
}

// Stores the instance as its index in the pool, since a pointer has no meaning in an archive. Null
// or a node from elsewhere is saved as -1, and an index out of range loads as null.
void SpawnPool::PersistInstance(const SpawnPool* pool, StateArchive& ar, Node*& instance) {
    int32_t at = -1;
    if (pool && instance)
        for (size_t i = 0; i < pool->entries_.size(); ++i)
            if (pool->entries_[i].node == instance) at = static_cast<int32_t>(i);
    ar(at);
    if (ar.loading())
        instance =
            pool && at >= 0 && size_t(at) < pool->entries_.size() ? pool->entries_[size_t(at)].node : nullptr;
}

void SpawnPool::PersistInstances(const SpawnPool* pool, StateArchive& ar, std::vector<Node*>& list) {
    auto n = static_cast<uint32_t>(list.size());
    ar(n);
    if (ar.loading()) {
        // Bounds the resize when the stored count is implausible; the list is then left as it was.
        if (ar.failed() || n > 4096) return;
        list.resize(n);
    }
    for (Node*& instance : list)
        PersistInstance(pool, ar, instance);
}

SKY_REGISTER_COMPONENT(SpawnPool);

} // namespace sky
