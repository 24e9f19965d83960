// Scene graph: nodes (scene objects with a transform) and the components that carry behaviour.
// Nodes own their children and their components. Destruction is deferred to the end of the frame;
// a raw pointer kept across frames must be held as a Ref<T> (weak) or checked with IsDestroyed().
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/Math.h"
#include "platform/Routine.h"

namespace sky {

class Node;
class Component;
class Scene;
class Fields;
struct RenderContext;
namespace detail {
struct Access;
}

using LayerMask = unsigned int;
inline constexpr LayerMask LayerBit(int layer) {
    return 1u << layer;
}

// Shared liveness token: a Ref<T> keeps one so a stale pointer is detected instead of dereferenced.
struct Liveness {
    bool alive = true;
};

template <class T> class Ref {
public:
    Ref() = default;
    Ref(T* p) : ptr_(p), life_(p ? p->liveness() : nullptr) {}
    T* get() const { return (ptr_ && life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<Liveness> life_;
};

class Component {
public:
    Component(); // out of line: the routine list holds an engine-private type
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    Node* node() const { return node_; }
    // The node is the transform (position, rotation, scale live on Node).
    Node* transform() const { return node_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool IsDestroyed() const { return !life_->alive || destroyQueued_; }
    const std::shared_ptr<Liveness>& liveness() const { return life_; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Resumable routines owned by this component. A named routine replaces nothing: starting a
    // second one with the same name runs both; StopRoutine stops every routine of that name.
    // All stop when the node is deactivated or destroyed, or the component disabled.
    void StartRoutine(std::string name, Routine routine);
    void StartRoutine(Routine routine) { StartRoutine(std::string(), std::move(routine)); }
    void StopRoutine(std::string_view name);
    void StopAllRoutines();
    bool IsRoutineRunning(std::string_view name) const;
    // Calls fn after `delay` seconds of game time (a routine named `name`).
    void Invoke(std::string name, float delay, std::function<void()> fn);

    // Lifecycle, called by the engine. Awake: once, after the component's fields are set (for
    // templates: after the whole tree is built and every field read), when its node is first
    // active in the hierarchy. Start: once, before its first Update.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions only note that the type has none, so the engine stops calling them.
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Object pools: the instance was taken out of / returned to its pool.
    virtual void OnSpawned() {}
    virtual void OnDespawned() {}

    // Template fields: bind each readable field by its key (see Fields.h).
    virtual void Reflect(Fields&) {}
    // Registered type name (set by the component registry; empty for unregistered types).
    const std::string& typeName() const { return typeName_; }

    // Drawing. A component that draws returns true from IsRenderable(); the engine calls Render
    // in sorting order (world components under the camera, then UI canvases).
    virtual bool IsRenderable() const { return false; }
    virtual int SortingOrder() const { return 0; }
    virtual void Render(RenderContext&) {}
    // True for a UI canvas: the scene renderer draws it after the world and leaves its subtree to it.
    virtual bool IsCanvas() const { return false; }

private:
    friend struct detail::Access;
    friend class Node;
    friend class Engine;
    friend class ComponentRegistry;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyQueued_ = false;
    bool enableCalled_ = false; // OnEnable ran and OnDisable has not: the component is live
    bool noUpdate_ = false, noLateUpdate_ = false; // the type does not override Update / LateUpdate
    size_t slot_ = static_cast<size_t>(-1);        // index in the engine's update list
    std::string typeName_;
    std::shared_ptr<Liveness> life_ = std::make_shared<Liveness>();
    struct RoutineSlot;
    std::vector<std::shared_ptr<RoutineSlot>> routines_; // shared: the slot type is private to the engine
    friend class RoutineRunner;
};

// dynamic_cast from a component to T, remembered per concrete type. GetComponent<T> runs over the
// components of many nodes every frame, and a dynamic_cast that fails compares type names
// (strcmp) at each step up the class tree: in a fight that was a fifth of the frame. A concrete
// type's answer never changes (same class, same offset to its T part), so it is worked out once
// per type and looked up after that. Components live on the frame thread, and so does this table.
template <class T> T* ComponentCast(Component* c) {
    if (!c) return nullptr;
    static constexpr std::ptrdiff_t kNot = PTRDIFF_MIN;
    struct Entry {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = kNot; // from the component to its T part; kNot: not a T
    };
    static Entry table[8];
    const std::type_info* type = &typeid(*c);
    Entry& e = table[(reinterpret_cast<std::uintptr_t>(type) >> 3) * 0x9E3779B97F4A7C15ull >> 61];
    if (e.type != type) {
        T* t = dynamic_cast<T*>(c);
        e.type = type;
        e.offset = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : kNot;
        return t;
    }
    return e.offset == kNot ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + e.offset);
}
template <class T> const T* ComponentCast(const Component* c) {
    return ComponentCast<T>(const_cast<Component*>(c));
}

class Node {
public:
    explicit Node(std::string name = "GameObject");
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node();

    // Identity and flags.
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    std::string tag = "Untagged";
    int layer = 0;
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool on);
    bool IsDestroyed() const { return !life_->alive || destroyQueued_; }
    const std::shared_ptr<Liveness>& liveness() const { return life_; }
    Scene* scene() const;
    // Unique per run (never reused), for logs and stable keys.
    uint64_t id() const { return id_; }
    // Keep this root node (and its subtree) across scene loads.
    void DontDestroyOnLoad();

    // Hierarchy. Children are owned; SetParent moves ownership. nullptr = scene root.
    Node* parent() const { return parent_; }
    void SetParent(Node* newParent, bool worldPositionStays = false);
    const std::vector<Node*>& children() const { return childView_; }
    int childCount() const { return static_cast<int>(childView_.size()); }
    Node* GetChild(int i) const { return childView_.at(static_cast<size_t>(i)); }
    // Direct child by exact name, or a path "a/b/c" of direct children.
    Node* Find(std::string_view pathOrName) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Makes a new child node (active, identity transform) owned by this node.
    Node* CreateChild(std::string name);

    // Transform. Rotation is Euler degrees applied Z, then X, then Y; a 2D game uses z for
    // turning and y = 180 for a mirrored facing.
    Vec3 localPosition() const { return localPos_; }
    void setLocalPosition(Vec3 p);
    Vec3 localEulerAngles() const { return localEuler_; }
    void setLocalEulerAngles(Vec3 e);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);
    Vec3 position() const;
    void setPosition(Vec3 worldPos);
    Vec3 eulerAngles() const;
    void setEulerAngles(Vec3 worldEuler);
    Vec3 lossyScale() const;
    // World axes of this node.
    Vec3 right() const;
    Vec3 up() const;
    // Turns the node (z rotation in world space) so that its right axis points along dir.
    void setRight(Vec3 dir);
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const;
    void Translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }

    // Components.
    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->destroyQueued_) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->destroyQueued_) out.push_back(t);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Node* ch : childView_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (auto* t = n->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    void AttachComponent(std::unique_ptr<Component> c);

private:
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->destroyQueued_) out.push_back(t);
        for (Node* ch : childView_)
            ch->CollectInChildren<T>(out, includeInactive);
    }
    friend struct detail::Access;
    friend class Engine;
    friend class Scene;
    friend class ComponentRegistry;
    void MarkTransformDirty();
    void PropagateActive(bool wasActive);

    std::string name_;
    bool activeSelf_ = true;
    bool destroyQueued_ = false;
    bool dontDestroyOnLoad_ = false;
    Node* parent_ = nullptr;
    Scene* scene_ = nullptr; // set on roots; children ask their root
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<Node*> childView_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPos_{}, localEuler_{}, localScale_{1, 1, 1};
    mutable bool worldDirty_ = true;
    uint64_t transformStamp_ = 0; // changes whenever this node's world transform may have changed
    mutable float world_[16] = {};
    std::shared_ptr<Liveness> life_ = std::make_shared<Liveness>();
    uint64_t id_ = 0;
};

template <class T> T* Component::GetComponent() const {
    return node_->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return node_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const {
    return node_->GetComponentInParent<T>();
}

// Deferred destruction (end of the frame). Safe on nullptr and on an already destroyed object.
void Destroy(Node* node);
void Destroy(Component* component);
// Immediate destruction, for the rare rule that needs it (a duplicate persistent object).
void DestroyImmediate(Node* node);

// Depth-first search of loaded scenes.
Node* FindNodeWithTag(std::string_view tag);
std::vector<Node*> FindNodesWithTag(std::string_view tag);
Node* FindNode(std::string_view name);

} // namespace sky
