// Scene graph: nodes, components, activation, transforms, deferred destruction and routines.
#include "platform/Object.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/EngineInternal.h"
#include "platform/Log.h"

namespace sky {

// ---------------------------------------------------------------------------------------------
// Activation

namespace detail {

// Number of ActivationBatch objects alive. A count, not a flag, so batches can nest: activation
// resumes when the outermost one ends.
static int g_batchDepth = 0;
ActivationBatch::ActivationBatch() {
    ++g_batchDepth;
}
// Ending a batch wakes nothing by itself. Components skipped while it was open stay as they were
// until a later WakeTree or RefreshComponent reaches them.
ActivationBatch::~ActivationBatch() {
    --g_batchDepth;
}
bool ActivationSuspended() {
    return g_batchDepth > 0;
}

namespace {
// Starts at 1 and only rises, so a stored 0 counts as out of date.
uint64_t g_canvasEpoch = 1;
}
uint64_t CanvasEpoch() {
    return g_canvasEpoch;
}
// Looks at n and then its ancestors, and raises the epoch once, at the nearest canvas. A change
// under no canvas leaves it alone, and a null n does nothing.
void HierarchyChanged(const Node* n) {
    for (const Node* a = n; a; a = a->parent())
        for (const auto& c : a->components())
            if (c && c->IsCanvas()) {
                ++g_canvasEpoch;
                return;
            }
}

// Brings the callbacks in line with the current state: Awake once, on the first refresh that finds
// the node active, then OnEnable and OnDisable in alternation. enableCalled remembers which came
// last, so a refresh with nothing changed calls nothing.
void RefreshComponent(Component* c) {
    // Comes before the early return, so the canvas epoch also moves during a batch.
    HierarchyChanged(c->node());
    if (ActivationSuspended() || Access::destroyQueued(c) || !c->node()) return;
    // Awake may delete c; this record can still be asked afterwards.
    auto life = c->liveness();
    Node* n = c->node();
    bool active = n->activeInHierarchy();
    if (active && !Access::awoken(c)) {
        // Set before the call, so a refresh triggered from inside Awake does not run Awake again.
        Access::awoken(c) = true;
        c->Awake();
        if (!life->alive || Access::destroyQueued(c)) return;
        // Awake may have switched the node off, so the earlier answer cannot be reused.
        active = n->activeInHierarchy();
    }
    // The enabled flag is read after Awake, so a component that disables itself there gets no
    // OnEnable.
    bool want = active && Access::enabledFlag(c);
    if (want && !Access::enableCalled(c)) {
        Access::enableCalled(c) = true;
        c->OnEnable();
    } else if (!want && Access::enableCalled(c)) {
        // The flag falls before the callback, so a nested refresh does not repeat OnDisable.
        Access::enableCalled(c) = false;
        StopRoutinesOf(c);
        c->OnDisable();
    }
}

namespace {
// Lists a node's own components before those of its children, so WakeTree wakes parents first.
void CollectComponents(Node* n, std::vector<ComponentWalk::Item>& out) {
    for (auto& c : Access::components(n))
        out.emplace_back(c.get(), c->liveness());
    for (Node* ch : n->children())
        CollectComponents(ch, out);
}
// Lists reused from walk to walk, one for each level of nesting, since a callback may start
// another walk inside the current one. They are held by pointer so that growing byDepth does not
// move a list in use.
struct WalkLists {
    std::vector<std::unique_ptr<std::vector<ComponentWalk::Item>>> byDepth;
    size_t depth = 0;
};
WalkLists& Lists() {
    static auto* l = new WalkLists; // never destroyed: trees are still torn down at exit
    return *l;
}
} // namespace

// Takes a snapshot of the tree, so callbacks may add or remove components during the loop. An
// outer walk takes list 0 and raises depth to 1; a walk started by one of its callbacks then takes
// list 1.
ComponentWalk::ComponentWalk(Node* root) {
    WalkLists& l = Lists();
    if (l.depth == l.byDepth.size()) l.byDepth.push_back(std::make_unique<std::vector<Item>>());
    list_ = l.byDepth[l.depth++].get();
    list_->clear();
    if (root) CollectComponents(root, *list_);
}

ComponentWalk::~ComponentWalk() {
    list_->clear(); // lets go of the liveness records, keeps the room
    // Depth is a plain counter, so walks must end in the reverse order of their start, as scoped
    // objects do.
    --Lists().depth;
}

void WakeTree(Node* root) {
    HierarchyChanged(root);
    if (ActivationSuspended() || !root) return;
    // An earlier callback may have deleted a later entry, hence the check. Components attached
    // during the loop are not in the snapshot; AttachComponent refreshes them itself.
    for (auto& [c, life] : ComponentWalk(root))
        if (life->alive) RefreshComponent(c);
}

// Marks the whole subtree and stops its routines without running OnDisable or OnDestroy. Once
// marked, RefreshComponent returns early for these components, so none of them can be woken or
// enabled again.
void Access::MarkDestroyQueued(Node* n) {
    n->destroyQueued_ = true;
    for (auto& c : n->components_) {
        c->destroyQueued_ = true;
        StopRoutinesOf(c.get());
    }
    for (Node* ch : n->childView_)
        MarkDestroyQueued(ch);
}

// Takes the node out of its parent or scene and hands its ownership to the caller. The result is
// null when neither owns it.
std::unique_ptr<Node> Access::Detach(Node* n) {
    std::unique_ptr<Node> out;
    if (Node* p = n->parent_) {
        auto it =
            std::find_if(p->children_.begin(), p->children_.end(), [n](auto& u) { return u.get() == n; });
        if (it != p->children_.end()) {
            out = std::move(*it);
            p->children_.erase(it);
        }
        // The parent keeps two lists, owning pointers and a plain view in the same order; both
        // must lose the node, or the view would dangle.
        p->childView_.erase(std::remove(p->childView_.begin(), p->childView_.end(), n), p->childView_.end());
        n->parent_ = nullptr;
    } else if (n->scene_) {
        out = n->scene_->ReleaseRoot(n);
    }
    return out;
}

// Works in passes: OnDisable across the whole tree, then OnDestroy, then the release. A
// component's OnDestroy therefore runs after the tree's enabled components have had OnDisable.
// Callers mark the tree with MarkDestroyQueued first.
void Access::FinishDestroy(Node* n) {
    auto life = n->liveness();
    ComponentWalk list(n);
    for (auto& [c, cl] : list)
        if (cl->alive && c->enableCalled_) {
            c->enableCalled_ = false;
            c->OnDisable();
        }
    // A component that never had Awake gets no OnDestroy either.
    for (auto& [c, cl] : list)
        if (cl->alive && c->awoken_) c->OnDestroy();
    // A callback may already have deleted the node, leaving nothing to detach.
    if (!life->alive) return;
    std::unique_ptr<Node> owned = Detach(n);
    // A node nobody owns (made on the stack) is left to its owner; it is already marked destroyed.
}

void Access::FinishDestroy(Component* c) {
    auto life = c->liveness();
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
    }
    if (life->alive && c->awoken_) c->OnDestroy();
    // Either callback may have deleted c, so the record is asked before c is touched again.
    if (!life->alive || !c->node_) return;
    auto& list = c->node_->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& u) { return u.get() == c; });
    if (it != list.end()) {
        // Ownership moves out before the erase, so the component's destructor runs when the list
        // is whole again.
        std::unique_ptr<Component> owned = std::move(*it);
        list.erase(it);
    }
}

// Drops a tree without OnDisable or OnDestroy; only the destructors run.
void DiscardTree(Node* n) {
    if (!n) return;
    Access::MarkDestroyQueued(n);
    std::unique_ptr<Node> owned = Access::Detach(n);
}

} // namespace detail

using detail::Access;

// ---------------------------------------------------------------------------------------------
// Component

Component::Component() = default;

Component::~Component() {
    // Cleared first, so holders of the record already see the component as gone while the rest is
    // torn down.
    life_->alive = false;
    detail::UnregisterComponent(this);
    routines_.clear();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    detail::RefreshComponent(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyQueued_ && node_ && node_->activeInHierarchy();
}

// ---------------------------------------------------------------------------------------------
// Node

static uint64_t g_nextNodeId = 0;
// One counter for all nodes, so a higher stamp means a later change, whichever node it belongs to.
static uint64_t g_transformEpoch = 1;

Node::Node(std::string name) : name_(std::move(name)), id_(++g_nextNodeId) {
    transformStamp_ = ++g_transformEpoch;
}

Node::~Node() {
    life_->alive = false;
    components_.clear();
    // The plain view is emptied before the children are freed, so it never holds pointers to
    // deleted nodes.
    childView_.clear();
    children_.clear();
}

bool Node::activeInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->activeSelf_) return false;
    return true;
}

// Changes this node's own switch. Under an inactive ancestor the tree stays inactive, and the
// refresh finds nothing to enable.
void Node::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    if (!destroyQueued_) detail::WakeTree(this);
}

// The argument is ignored: each refresh reads the state from the hierarchy again.
void Node::PropagateActive(bool) {
    detail::WakeTree(this);
}

Scene* Node::scene() const {
    const Node* n = this;
    while (n->parent_)
        n = n->parent_;
    return n->scene_;
}

void Node::DontDestroyOnLoad() {
    Node* root = this;
    while (root->parent_)
        root = root->parent_;
    // The flag goes on the root, because the tree moves as a whole. Without an engine, or when the
    // root is in no scene or already in the persistent one, the flag is all that changes.
    root->dontDestroyOnLoad_ = true;
    Engine* e = Engine::Current();
    if (!e || root->scene_ == e->persistentScene() || !root->scene_) return;
    std::unique_ptr<Node> owned = root->scene_->ReleaseRoot(root);
    if (owned) e->persistentScene()->AdoptRoot(std::move(owned));
}

// Moves the node with its subtree under newParent, or makes it a scene root when that is null.
// With worldPositionStays the local values are recomputed to keep its place; otherwise they are
// kept and the node may move in the world.
void Node::SetParent(Node* newParent, bool worldPositionStays) {
    detail::HierarchyChanged(this); // under the canvas it leaves
    if (newParent == parent_) return;
    // Climbs from the new parent to its root. Meeting this node means a cycle, and that includes a
    // node made its own parent.
    for (Node* p = newParent; p; p = p->parent_)
        if (p == this) {
            Log::Error("SetParent: '" + name_ + "' cannot become a child of its own descendant");
            return;
        }
    // Read before the detach, since world values depend on the old ancestors.
    Vec3 wp{}, we{}, ws{};
    if (worldPositionStays) {
        wp = position();
        we = eulerAngles();
        ws = lossyScale();
    }
    // scene() climbs through the parents, so it has to be asked before Detach cuts the link.
    Scene* oldScene = scene();
    // With no owner there is no owning pointer to hand over.
    if (!parent_ && !scene_) {
        Log::Error("SetParent: '" + name_ + "' is not owned by a scene or a parent");
        return;
    }
    std::unique_ptr<Node> self = Access::Detach(this);
    if (newParent) {
        parent_ = newParent;
        newParent->childView_.push_back(this);
        newParent->children_.push_back(std::move(self));
    } else {
        Scene* target = oldScene;
        if (!target && Engine::Current()) target = Engine::Current()->activeScene();
        target->AdoptRoot(std::move(self));
    }
    // The local values are the same but the parent is not, so cached world data is stale
    // throughout the subtree.
    MarkTransformDirty();
    if (worldPositionStays) {
        setPosition(wp);
        setEulerAngles(we);
        // Divides per axis: world scale 6 under a parent of scale 2 gives local scale 3. Where the
        // parent's scale is almost zero, the world value is kept rather than divided.
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        auto div = [](float a, float b) { return std::fabs(b) > 1e-8f ? a / b : a; };
        setLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
    }
    // Comes last, so callbacks see the node in its final place.
    if (!destroyQueued_) detail::WakeTree(this);
}

// Follows a path such as "a/b" one level at a time, taking the first child with each name. It does
// not go back: if the first "a" has no "b", the result is null even when a second "a" has one. An
// empty path gives the node itself.
Node* Node::Find(std::string_view path) const {
    const Node* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Node* next = nullptr;
        for (Node* ch : cur->childView_)
            if (ch->name_ == part) {
                next = ch;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Node*>(cur);
}

// The ordered lists that hold a node among its siblings.
static bool SiblingLists(Node* n, std::vector<std::unique_ptr<Node>>*& owned, std::vector<Node*>*& view) {
    return detail::Access::SiblingLists(n, owned, view);
}

int Node::GetSiblingIndex() const {
    const std::vector<Node*>* view = nullptr;
    if (parent_)
        view = &parent_->childView_;
    else if (scene_)
        view = &scene_->roots();
    if (!view) return 0;
    auto it = std::find(view->begin(), view->end(), this);
    return it == view->end() ? 0 : static_cast<int>(it - view->begin());
}

// The index is the position in the finished list, clamped to the valid range. A node without
// parent or scene is left alone.
void Node::SetSiblingIndex(int index) {
    std::vector<std::unique_ptr<Node>>* owned = nullptr;
    std::vector<Node*>* view = nullptr;
    if (!SiblingLists(this, owned, view)) return;
    int cur = GetSiblingIndex();
    int last = static_cast<int>(view->size()) - 1;
    index = std::clamp(index, 0, last);
    if (cur == index) return;
    // Removes, then inserts: moving 0 to 2 in A B C D leaves B C D, then B C A D. Both lists get
    // the same move, because one index has to serve for both.
    auto moveIn = [&](auto& v) {
        auto item = std::move(v[static_cast<size_t>(cur)]);
        v.erase(v.begin() + cur);
        v.insert(v.begin() + index, std::move(item));
    };
    moveIn(*owned);
    moveIn(*view);
}

void Node::SetAsLastSibling() {
    // Relies on the clamp: the huge index becomes the last position.
    SetSiblingIndex(1 << 30);
}
void Node::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

// Nothing is woken here, as the new child has no components yet; AttachComponent refreshes each
// one as it arrives.
Node* Node::CreateChild(std::string name) {
    auto child = std::make_unique<Node>(std::move(name));
    Node* raw = child.get();
    raw->parent_ = this;
    children_.push_back(std::move(child));
    childView_.push_back(raw);
    return raw;
}

void Node::AttachComponent(std::unique_ptr<Component> c) {
    if (!c) return;
    Component* raw = c.get();
    // Set before registration and refresh, since the refresh reads the node to decide on Awake and
    // OnEnable.
    raw->node_ = this;
    components_.push_back(std::move(c));
    detail::RegisterComponent(raw);
    // On a node already being destroyed, the component is owned but marked too, so it is never
    // woken.
    if (destroyQueued_) {
        Access::destroyQueued(raw) = true;
        return;
    }
    detail::RefreshComponent(raw);
}

// ---------------------------------------------------------------------------------------------
// Transforms. world_ holds a 3x3 linear part (row-major, rotation * scale) then the translation.

namespace {

struct M3 {
    float m[3][3];
};

M3 RotationOf(Vec3 eulerDeg) {
    float cx = std::cos(eulerDeg.x * kDeg2Rad), sx = std::sin(eulerDeg.x * kDeg2Rad);
    float cy = std::cos(eulerDeg.y * kDeg2Rad), sy = std::sin(eulerDeg.y * kDeg2Rad);
    float cz = std::cos(eulerDeg.z * kDeg2Rad), sz = std::sin(eulerDeg.z * kDeg2Rad);
    // R = Ry * Rx * Rz: z is applied first, then x, then y.
    return M3{{{cy * cz + sy * sx * sz, -cy * sz + sy * sx * cz, sy * cx},
               {cx * sz, cx * cz, -sx},
               {-sy * cz + cy * sx * sz, sy * sz + cy * sx * cz, cy * cx}}};
}

// With column vectors, as in Apply, the product applies b first and then a.
M3 Mul(const M3& a, const M3& b) {
    M3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
    return r;
}

// For a pure rotation the transpose is the inverse, which is how setEulerAngles uses it.
M3 Transpose(const M3& a) {
    M3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = a.m[j][i];
    return r;
}

Vec3 Apply(const M3& a, Vec3 v) {
    return {a.m[0][0] * v.x + a.m[0][1] * v.y + a.m[0][2] * v.z,
            a.m[1][0] * v.x + a.m[1][1] * v.y + a.m[1][2] * v.z,
            a.m[2][0] * v.x + a.m[2][1] * v.y + a.m[2][2] * v.z};
}

// Brings an angle into 0 up to but not including 360: 450 gives 90 and -90 gives 270. The last
// test is for a tiny negative angle, where adding 360 rounds to exactly 360.
float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

// Undoes RotationOf, whose entry [1][2] is -sin x. The clamp matters because rounding can push
// that value just past 1, where asin gives NaN.
Vec3 EulerOf(const M3& r) {
    float sx = -r.m[1][2];
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(r.m[0][2], r.m[2][2]);
        z = std::atan2(r.m[1][0], r.m[1][1]);
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same axis and cannot be told
        // apart. So z is set to 0 and y takes the whole turn: (90, 30, 10) comes back as (90, 20,
        // 0).
        z = 0;
        y = std::atan2(-r.m[2][0], r.m[0][0]);
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

// Divides the adjugate by the determinant. Returns false and leaves out untouched when the
// determinant is almost zero, as when one axis is scaled to 0.
bool Invert(const M3& a, M3& out) {
    const auto& m = a.m;
    float det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    if (std::fabs(det) < 1e-12f) return false;
    float inv = 1.0f / det;
    out.m[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) * inv;
    out.m[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * inv;
    out.m[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * inv;
    out.m[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) * inv;
    out.m[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * inv;
    out.m[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * inv;
    out.m[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) * inv;
    out.m[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * inv;
    out.m[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * inv;
    return true;
}

} // namespace

static M3 LinearOf(const float* w) {
    return M3{{{w[0], w[1], w[2]}, {w[3], w[4], w[5]}, {w[6], w[7], w[8]}}};
}

// Built from the angles alone, so scale never enters. It climbs all ancestors on each call;
// nothing is cached.
static M3 WorldRotation(const Node* n) {
    M3 r = RotationOf(n->localEulerAngles());
    for (const Node* p = n->parent(); p; p = p->parent())
        r = Mul(RotationOf(p->localEulerAngles()), r);
    return r;
}

uint64_t detail::Access::TransformStamp(const Node* n) {
    return n->transformStamp_;
}

void Node::MarkTransformDirty() {
    // A dirty node's whole subtree is already dirty (and stamped when it became so): world data
    // computed since then was computed from a clean node, so stamping on the clean -> dirty step suffices.
    if (worldDirty_) return;
    transformStamp_ = ++g_transformEpoch;
    worldDirty_ = true;
    for (Node* ch : childView_)
        ch->MarkTransformDirty();
}

void Node::setLocalPosition(Vec3 p) {
    localPos_ = p;
    MarkTransformDirty();
}
void Node::setLocalEulerAngles(Vec3 e) {
    localEuler_ = e;
    MarkTransformDirty();
}
void Node::setLocalScale(Vec3 s) {
    localScale_ = s;
    MarkTransformDirty();
}

static void EnsureWorld(const Node* n) {
    detail::Access::EnsureWorld(n);
}

Vec3 Node::position() const {
    EnsureWorld(this);
    return {world_[9], world_[10], world_[11]};
}

Vec3 Node::TransformPoint(Vec3 local) const {
    EnsureWorld(this);
    return Apply(LinearOf(world_), local) + Vec3{world_[9], world_[10], world_[11]};
}

Vec3 Node::InverseTransformPoint(Vec3 world) const {
    EnsureWorld(this);
    M3 inv;
    Vec3 d = world - Vec3{world_[9], world_[10], world_[11]};
    // When the matrix cannot be inverted, the plain world offset from the node is returned
    // instead.
    if (!Invert(LinearOf(world_), inv)) return d;
    return Apply(inv, d);
}

// Rotation only: position and scale have no effect, so the vector keeps its length.
Vec3 Node::TransformDirection(Vec3 local) const {
    return Apply(WorldRotation(this), local);
}

void Node::setPosition(Vec3 worldPos) {
    setLocalPosition(parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos);
}

Vec3 Node::eulerAngles() const {
    // A root's own angles are returned without a trip through a matrix, so x = 120 stays 120.
    // EulerOf would give the same rotation as (60, 180, 180).
    if (!parent_) return {Wrap360(localEuler_.x), Wrap360(localEuler_.y), Wrap360(localEuler_.z)};
    return EulerOf(WorldRotation(this));
}

void Node::setEulerAngles(Vec3 worldEuler) {
    if (!parent_) {
        setLocalEulerAngles(worldEuler);
        return;
    }
    // World rotation is parent times local, so local is the parent's inverse times the wanted
    // world rotation.
    M3 local = Mul(Transpose(WorldRotation(parent_)), RotationOf(worldEuler));
    setLocalEulerAngles(EulerOf(local));
}

// Multiplies the scales axis by axis up the chain and ignores rotation, so under rotated parents
// with uneven scale it is an approximation.
Vec3 Node::lossyScale() const {
    Vec3 s = localScale_;
    for (const Node* p = parent_; p; p = p->parent_)
        s = {s.x * p->localScale_.x, s.y * p->localScale_.y, s.z * p->localScale_.z};
    return s;
}

Vec3 Node::right() const {
    return TransformDirection({1, 0, 0});
}
Vec3 Node::up() const {
    return TransformDirection({0, 1, 0});
}

// Turns the node about z so that its right axis follows dir in the xy plane: (0, 1) gives 90
// degrees. World x and y angles become 0, dir.z is ignored, and a dir with almost no xy length
// changes nothing.
void Node::setRight(Vec3 dir) {
    if (dir.x * dir.x + dir.y * dir.y < 1e-12f) return;
    setEulerAngles({0, 0, std::atan2(dir.y, dir.x) * kRad2Deg});
}

// Lazily composes the world matrix: parent world * translate * rotate * scale.
void detail::Access::EnsureWorld(const Node* n) {
    if (!n->worldDirty_) return;
    M3 r = RotationOf(n->localEuler_);
    float* w = n->world_;
    const Vec3 s = n->localScale_;
    // Scales the columns of the rotation, which means scale is applied before rotation.
    M3 l{{{r.m[0][0] * s.x, r.m[0][1] * s.y, r.m[0][2] * s.z},
          {r.m[1][0] * s.x, r.m[1][1] * s.y, r.m[1][2] * s.z},
          {r.m[2][0] * s.x, r.m[2][1] * s.y, r.m[2][2] * s.z}}};
    Vec3 t = n->localPos_;
    if (const Node* p = n->parent_) {
        // Cleaning a node cleans its ancestors first. MarkTransformDirty depends on this when it
        // stops at a node that is already dirty.
        EnsureWorld(p);
        M3 pl = LinearOf(p->world_);
        // The local position goes through the parent's rotation and scale before the parent's
        // position is added.
        t = Apply(pl, t) + Vec3{p->world_[9], p->world_[10], p->world_[11]};
        l = Mul(pl, l);
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            w[i * 3 + j] = l.m[i][j];
    w[9] = t.x;
    w[10] = t.y;
    w[11] = t.z;
    n->worldDirty_ = false;
}

bool detail::Access::SiblingLists(Node* n, std::vector<std::unique_ptr<Node>>*& owned,
                                  std::vector<Node*>*& view) {
    if (n->parent_) {
        owned = &n->parent_->children_;
        view = &n->parent_->childView_;
        return true;
    }
    if (n->scene_) {
        owned = &n->scene_->roots_;
        view = &n->scene_->rootView_;
        return true;
    }
    return false;
}

} // namespace sky

namespace sky {

// ---------------------------------------------------------------------------------------------
// Destruction and search

void Destroy(Node* node) {
    // With an engine the node is queued and destroyed later; without one it goes at once. A
    // repeated call does nothing.
    if (!node || node->IsDestroyed()) return;
    if (Engine* e = Engine::Current())
        e->QueueDestroy(node);
    else
        DestroyImmediate(node);
}

void Destroy(Component* component) {
    if (!component || component->IsDestroyed()) return;
    if (Engine* e = Engine::Current())
        e->QueueDestroy(component);
    else {
        // Marked before the callbacks run, so nothing they do can enable the component again.
        detail::Access::destroyQueued(component) = true;
        detail::StopRoutinesOf(component);
        detail::Access::FinishDestroy(component);
    }
}

void DestroyImmediate(Node* node) {
    // Asks whether the node is alive, not whether it is marked, so a node already waiting in the
    // queue can still be destroyed now.
    if (!node || !node->liveness()->alive) return;
    detail::Access::MarkDestroyQueued(node);
    detail::Access::FinishDestroy(node);
}

// Matches only nodes active in the hierarchy; the result is null when none fits or there is no
// engine.
Node* FindNodeWithTag(std::string_view tag) {
    Node* found = nullptr;
    if (Engine* e = Engine::Current())
        e->ForEachNode([&](Node* n) {
            if (n->activeInHierarchy() && n->tag == tag) found = n;
            return found == nullptr;
        });
    return found;
}

std::vector<Node*> FindNodesWithTag(std::string_view tag) {
    std::vector<Node*> out;
    if (Engine* e = Engine::Current())
        e->ForEachNode([&](Node* n) {
            if (n->activeInHierarchy() && n->tag == tag) out.push_back(n);
            return true;
        });
    return out;
}

Node* FindNode(std::string_view name) {
    Node* found = nullptr;
    if (Engine* e = Engine::Current())
        e->ForEachNode([&](Node* n) {
            if (n->activeInHierarchy() && n->name() == name) found = n;
            return found == nullptr;
        });
    return found;
}

} // namespace sky
