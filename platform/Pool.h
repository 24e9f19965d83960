// Named object pools. A pool is a component on a node (its instances are parented under it);
// it keeps a sub-pool per template path, makes instances in advance, spawns (activates and calls
// OnSpawned on every component of the instance) and despawns now or after a delay (deactivates,
// OnDespawned). Instances are reused and never destroyed during play.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Object.h"

namespace sky {

class StateArchive;

class SpawnPool : public Component {
public:
    std::string poolName;
    // Lookup by name among pools whose node is alive; nullptr when none.
    static SpawnPool* Get(const std::string& name);
    // The pool `instance` is spawned from, wherever it was placed; nullptr when none.
    static SpawnPool* Of(const Node* instance);
    static SpawnPool* Create(const std::string& name, Node* parent = nullptr); // new node + pool

    // Makes `count` inactive instances of the template in advance.
    bool Preload(const std::string& templatePath, int count);
    // Takes a free instance (or makes one) and activates it at pos/rot under parent (nullptr = the pool's
    // node).
    Node* Spawn(const std::string& templatePath, Vec3 pos = {}, Vec3 euler = {}, Node* parent = nullptr);
    void Despawn(Node* instance, float delay = 0);
    bool IsSpawned(const Node* instance) const;
    void DespawnAll();
    int SpawnedCount() const;
    // Listeners for every spawn/return of this pool.
    std::function<void(Node*)> onSpawned, onDespawned;

    void Reflect(Fields& f) override;
    void Awake() override;
    void OnDestroy() override;
    // Advances delayed returns; called by the engine after tweens.
    static void UpdateTimers(float dt);

    // A saved simulation: which instances are out and their return timers (an instance that
    // matters to the simulation saves its own place and values). Restoring
    // an image of fewer instances than the pool now has returns the newer ones; false (nothing
    // changed) when the image has more.
    bool Persist(StateArchive& ar);
    size_t InstanceCount() const { return entries_.size(); }
    // The instances up to the last one out.
    size_t SpannedCount() const;
    void ForEachSpawned(const std::function<void(Node*)>& fn) const;
    // Instances of `pool` kept by a simulation, saved as their places in the pool (-1: none or
    // not the pool's).
    static void PersistInstance(const SpawnPool* pool, StateArchive& ar, Node*& instance);
    static void PersistInstances(const SpawnPool* pool, StateArchive& ar, std::vector<Node*>& list);

    struct Entry {
        Node* node;
        std::string templatePath;
        bool spawned;
        float despawnIn;
        std::shared_ptr<Liveness> life;
    };

private:
    Entry* Find(const Node* instance);
    void DespawnNow(Entry& e);
    std::vector<Entry> entries_;
};

} // namespace sky
