// Engine-private plumbing shared by the engine's own files (not for game code): the activation
// batch that holds Awake/OnEnable back while a template tree is built, and the routine scheduler.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Assets.h"
#include "platform/Engine.h"

namespace sky::detail {

// While a batch is open, components attached or activated are not woken; the builder wakes the
// finished tree with WakeTree once every field is read and every reference resolved.
struct ActivationBatch {
    ActivationBatch();
    ~ActivationBatch();
    ActivationBatch(const ActivationBatch&) = delete;
    ActivationBatch& operator=(const ActivationBatch&) = delete;
};
bool ActivationSuspended();

// Every component of a subtree, with its liveness, collected once so callbacks run over a list the
// tree's changes cannot disturb. The lists are kept between walks so a steady frame does not
// allocate; walks nest (an OnEnable that spawns), so each depth has a list of its own.
class ComponentWalk {
public:
    using Item = std::pair<Component*, std::shared_ptr<Liveness>>;
    explicit ComponentWalk(Node* root);
    ~ComponentWalk();
    ComponentWalk(const ComponentWalk&) = delete;
    ComponentWalk& operator=(const ComponentWalk&) = delete;
    std::vector<Item>::iterator begin() { return list_->begin(); }
    std::vector<Item>::iterator end() { return list_->end(); }

private:
    std::vector<Item>* list_;
};
// Brings every component of the subtree in line with its node's activeInHierarchy and its own
// enabled flag: Awake on first activation, OnEnable / OnDisable on changes.
void WakeTree(Node* root);
void RefreshComponent(Component* c);
// Counts changes to what the canvases hold and what is active or enabled there (nodes woken or
// moved to another parent, components added or enabled, under a canvas): a check of the UI that
// was true at the same count need not walk the canvases again. What is removed or destroyed only
// uncovers what lay below, and changes to the world outside the canvases (a fight's effects,
// every frame) leave it as it is.
uint64_t CanvasEpoch();
void HierarchyChanged(const Node* n);

// Builds a template into `scene` (as a root) or under `parent`, without waking it. The caller
// wakes it (WakeTree) or leaves it asleep (async scene staging). forceInactive makes the new root
// inactive (pool preloads), so it first wakes when it is spawned.
Result<Node*> BuildTemplate(const Json& tmpl, const std::string& file, Node* parent, Scene* scene,
                            bool forceInactive);
Result<Node*> BuildTemplateFile(const std::string& path, Node* parent, Scene* scene, bool forceInactive);

// Frees a node tree without any callback (a failed build that never woke).
void DiscardTree(Node* n);

// Routine scheduling phases.
enum class RoutinePhase { Normal, EndOfFrame };
void AdvanceRoutines(Component* c, RoutinePhase phase, float dt, float udt);
void StopRoutinesOf(Component* c);

} // namespace sky::detail

namespace sky {
struct Component::RoutineSlot {
    std::string name;
    Routine::Handle root;
    bool stopped = false;
    int64_t lastResumeFrame = -1;
    RoutineSlot() = default;
    RoutineSlot(const RoutineSlot&) = delete;
    RoutineSlot& operator=(const RoutineSlot&) = delete;
    ~RoutineSlot() {
        if (root) root.destroy();
    }
};

} // namespace sky

namespace sky::detail {

// The engine's own access to private state of nodes, components and scenes.
struct Access {
    static bool& awoken(Component* c) { return c->awoken_; }
    static bool& started(Component* c) { return c->started_; }
    static bool& enableCalled(Component* c) { return c->enableCalled_; }
    static bool& enabledFlag(Component* c) { return c->enabled_; }
    static bool& destroyQueued(Component* c) { return c->destroyQueued_; }
    static bool noUpdate(const Component* c) { return c->noUpdate_; }
    static bool noLateUpdate(const Component* c) { return c->noLateUpdate_; }
    static size_t& slot(Component* c) { return c->slot_; }
    static std::string& typeName(Component* c) { return c->typeName_; }
    static bool& destroyQueued(Node* n) { return n->destroyQueued_; }
    static bool& activeSelf(Node* n) { return n->activeSelf_; }
    static std::vector<std::unique_ptr<Component>>& components(Node* n) { return n->components_; }
    static bool hasRoutines(const Component* c) { return !c->routines_.empty(); }
    template <class E> static auto* impl(E* e) { return e->impl_.get(); }
    static void FinishDestroy(Node* n);
    static void FinishDestroy(Component* c);
    static void MarkDestroyQueued(Node* n);
    static std::unique_ptr<Node> Detach(Node* n);
    static void EnsureWorld(const Node* n);
    // Changes whenever the node's world transform may have changed: caches of world data compare it.
    static uint64_t TransformStamp(const Node* n);
    static bool SiblingLists(Node* n, std::vector<std::unique_ptr<Node>>*& owned, std::vector<Node*>*& view);
};

// Engine registry of components (update order = creation order).
void RegisterComponent(Component* c);
void UnregisterComponent(Component* c);

} // namespace sky::detail
