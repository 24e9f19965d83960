// The engine: scenes, the frame loop, time, the random source and hooks.
#include "platform/Engine.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "platform/Assets.h"
#include "platform/Backend.h"
#include "platform/EngineInternal.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Pool.h"
#include "platform/Tween.h"
#include "platform/UI.h"

namespace sky {

using detail::Access;

// ---------------------------------------------------------------------------------------------
// Time and random

static TimeState g_time;
// One clock for the whole process: Step advances it, and constructing an Engine sets it back to
// its defaults.
TimeState& Time() {
    return g_time;
}

static Random g_random;
Random& Rand() {
    return g_random;
}

static Random g_effectsRandom;
Random& EffectsRand() {
    return g_effectsRandom;
}

// Both sources follow from one seed, so a run repeats. The XOR gives the second a different start,
// and since each has its own state, numbers drawn from one never shift the sequence of the other.
void SeedRandomSources(uint64_t seed) {
    g_random.Seed(seed);
    g_effectsRandom.Seed(seed ^ 0x5EEDEFFEC7500000ull);
}

// Moves x on at each call, so the four calls in Seed give four different words. Even seed 0
// therefore fills the state with something other than all zeros, from which the generator could
// never get away.
static uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void Random::Seed(uint64_t seed) {
    seed_ = seed;
    uint64_t x = seed;
    for (auto& s : state)
        s = SplitMix(x);
}

// k must lie in 1..63: with 0 the right shift would be by 64 bits, which is undefined.
static uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

uint64_t Random::NextU64() { // xoshiro256**
    uint64_t* s = state;
    uint64_t result = Rotl(s[1] * 5, 7) * 9;
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

// An empty or reversed range gives minInclusive and draws no number. Range(2, 5) has a span of 3
// and so yields 2, 3 or 4.
int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits first, because the distance between two ints, such as -2000000000 and
    // 2000000000, may not fit in an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(NextU64() % span));
}

// Keeps the top 24 bits, as many as a float holds exactly, and divides by the largest such number,
// so both 0 and 1 can come out.
float Random::value() {
    return static_cast<float>(NextU64() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

// Draws points in the enclosing cube until one falls inside the sphere, which spreads them evenly.
// About half the cube qualifies, so the number of draws varies, in steps of three.
Vec3 Random::insideUnitSphere() {
    for (;;) {
        Vec3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (Vec3::Dot(v, v) <= 1.0f) return v;
    }
}

// ---------------------------------------------------------------------------------------------
// Scene

Node* Scene::CreateRoot(std::string name) {
    auto n = std::make_unique<Node>(std::move(name));
    Node* raw = n.get();
    AdoptRoot(std::move(n));
    return raw;
}

// Takes ownership and appends the node to both lists. rootView_ mirrors roots_ as plain pointers
// in the same order, so whatever changes one must change the other. A null node is ignored.
void Scene::AdoptRoot(std::unique_ptr<Node> n) {
    if (!n) return;
    Node* raw = n.get();
    raw->scene_ = this;
    raw->parent_ = nullptr;
    rootView_.push_back(raw);
    roots_.push_back(std::move(n));
}

// Hands ownership to the caller and keeps the order of the remaining roots. A node that is not a
// root of this scene gives nullptr and changes nothing.
std::unique_ptr<Node> Scene::ReleaseRoot(Node* n) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [n](auto& u) { return u.get() == n; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<Node> out = std::move(*it);
    roots_.erase(it);
    rootView_.erase(std::remove(rootView_.begin(), rootView_.end(), n), rootView_.end());
    out->scene_ = nullptr;
    return out;
}

// ---------------------------------------------------------------------------------------------
// Engine

static Engine* g_current = nullptr;
static constexpr int kRootsPerFrame = 3;

struct Engine::Impl {
    // In order of registration, which is also the order of the passes in Step. An entry turns null
    // when its component unregisters, so the indices of the others hold until Compact closes the
    // gaps.
    std::vector<Component*> comps;
    bool needCompact = false;
    std::vector<std::string> buildScenes;
    struct Hook {
        int id;
        std::shared_ptr<std::function<void()>> fn;
    };
    std::vector<Hook> pre, post;
    // The hooks of this step, so that adding or removing one from a hook is safe; kept between
    // steps so that a frame allocates nothing for them.
    std::vector<std::shared_ptr<std::function<void()>>> running;
    struct Listener {
        int id;
        std::function<void(Scene&)> fn;
    };
    std::vector<Listener> sceneLoaded;
    int nextId = 1;
    // The liveness record is held beside the plain pointer, so that ProcessDestroys can tell
    // whether the object still exists without touching it.
    std::vector<std::pair<Node*, std::shared_ptr<Liveness>>> destroyNodes;
    std::vector<std::pair<Component*, std::shared_ptr<Liveness>>> destroyComps;
    bool inStep = false;

    // A scene load in progress. It moves from no document, through roots being built into staging,
    // to built, and then takes the place of the active scene; next is the first root still to
    // build.
    struct PendingLoad {
        std::shared_ptr<SceneLoad> op;
        int index = -1;
        // AdvanceSceneLoad does nothing in the frame named here. LoadScene stores -1, so that its
        // load is not held back in the frame that asked for it.
        int64_t requestFrame = 0;
        bool allAtOnce = false;
        std::shared_ptr<const Json> doc;
        std::string file;
        std::unique_ptr<Scene> staging;
        size_t next = 0;
        bool built = false;
    };
    std::unique_ptr<PendingLoad> load;
};

namespace detail {
// Records the component's index in its slot, so that unregistering needs no search. With no
// current engine only the hierarchy change is noted.
void RegisterComponent(Component* c) {
    HierarchyChanged(c->node());
    if (!g_current) return;
    auto& v = Access::impl(g_current)->comps;
    Access::slot(c) = v.size();
    v.push_back(c);
}
void UnregisterComponent(Component* c) {
    if (!g_current) return;
    auto& v = Access::impl(g_current)->comps;
    size_t s = Access::slot(c);
    // The slot is believed only if it still points at this component; it may have been given by an
    // engine since replaced. The entry is nulled, not erased, because a pass in Step may be
    // walking the list by index.
    if (s < v.size() && v[s] == c) {
        v[s] = nullptr;
        Access::impl(g_current)->needCompact = true;
    }
    Access::slot(c) = static_cast<size_t>(-1);
}
} // namespace detail

// cfg is copied, not moved, into the first argument: the order in which the two arguments are
// evaluated is not fixed, and CreateBackend needs it whole.
Engine::Engine(EngineConfig cfg) : Engine(cfg, CreateBackend(cfg)) {}

// The clock, random sources, asset cache, input, UI and tweens are shared by the process, so each
// is started afresh here. A null backend is accepted; the frame code checks for it.
Engine::Engine(EngineConfig cfg, std::unique_ptr<Backend> backend)
    : cfg_(std::move(cfg)), backend_(std::move(backend)), impl_(std::make_unique<Impl>()) {
    if (g_current) Log::Warning("a second Engine was created; it replaces the current one");
    g_current = this;
    g_time = TimeState{};
    SeedRandomSources(cfg_.seed);
    Assets::SetRoot(cfg_.dataDir.empty() ? std::string(SKYCLASH_DEFAULT_DATA_DIR) : cfg_.dataDir);
    Assets::ClearCache();
    Input::Reset();
    UI::Reset();
    Tweens::KillAll();
    persistent_ = std::make_unique<Scene>();
    persistent_->name = "DontDestroyOnLoad";
    active_ = std::make_unique<Scene>();
    active_->name = "Untitled";
}

// Walks a copy of the root list, because the scene's own list changes when a root is released.
static void TearDownScene(Scene* s) {
    if (!s) return;
    std::vector<Node*> roots = s->roots();
    for (Node* r : roots)
        DestroyImmediate(r);
}

// The scenes are torn down while this engine is still current, so their components can unregister
// from its list. The last check keeps an engine that was replaced from clearing its successor.
Engine::~Engine() {
    if (impl_->load && impl_->load->staging) TearDownScene(impl_->load->staging.get());
    impl_->load.reset();
    TearDownScene(active_.get());
    TearDownScene(persistent_.get());
    active_.reset();
    persistent_.reset();
    Tweens::KillAll();
    Assets::ClearCache();
    // What the game saved (also while its scenes closed) is on disk when it ends, and reported.
    Files::AwaitAllWrites();
    Files::CollectFinishedWrites();
    if (g_current == this) g_current = nullptr;
}

Engine* Engine::Current() {
    return g_current;
}

void Engine::SetBuildScenes(std::vector<std::string> scenePaths) {
    impl_->buildScenes = std::move(scenePaths);
}

// "scenes/town" gives "town"; a path without a slash is returned whole.
static std::string SceneNameOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Validates a scene document: {"roots": [...]}.
static Result<std::shared_ptr<const Json>> LoadSceneDoc(const std::string& path) {
    auto doc = Assets::LoadJson(path);
    if (!doc) return Result<std::shared_ptr<const Json>>::Fail(doc.error());
    const Json& j = *doc.value();
    // The order of the tests matters: reading a key from a const Json object requires that the key
    // exists.
    if (!j.is_object() || !j.contains("roots") || !j["roots"].is_array())
        return Result<std::shared_ptr<const Json>>::Fail(Assets::PathFor(path, ".json") +
                                                         ": roots: expected {\"roots\": [...]}");
    return doc;
}

// Only records the request; AdvanceSceneLoad does the work over later frames. One load is pending
// at a time, and a newer one discards what the older had staged. A bad index returns an operation
// already marked done, so a caller waiting on it does not hang.
std::shared_ptr<SceneLoad> Engine::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<SceneLoad>();
    op->buildIndex = buildIndex;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(impl_->buildScenes.size())) {
        Log::Errorf("LoadSceneAsync: no scene with build index {}", buildIndex);
        op->progress = 1;
        op->isDone = true;
        return op;
    }
    if (impl_->load) {
        if (impl_->load->staging) TearDownScene(impl_->load->staging.get());
        impl_->load->op->progress = 1; // superseded: whoever waits on it stops waiting
        impl_->load->op->isDone = true;
    }
    impl_->load = std::make_unique<Impl::PendingLoad>();
    impl_->load->op = op;
    impl_->load->index = buildIndex;
    impl_->load->requestFrame = g_time.frameCount;
    return op;
}

// The old scene is torn down while it is still active_, then the staged one takes its place and is
// woken. Listeners run last and so see a scene whose objects have been woken.
void Engine::ActivateStaged(std::unique_ptr<Scene> staged) {
    TearDownScene(active_.get());
    active_ = std::move(staged);
    std::vector<Node*> roots = active_->roots();
    for (Node* r : roots)
        if (r->liveness()->alive) detail::WakeTree(r);
    // A copy, so a listener may add or remove listeners while being called; the change counts from
    // the next scene.
    auto listeners = impl_->sceneLoaded;
    for (auto& l : listeners)
        l.fn(*active_);
}

// Outside a step the new scene is active on return. Inside one the document is still checked at
// once, so a missing or malformed scene returns false, but the switch is left to AdvanceSceneLoad.
bool Engine::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(impl_->buildScenes.size())) {
        Log::Errorf("LoadScene: no scene with build index {}", buildIndex);
        return false;
    }
    const std::string& path = impl_->buildScenes[static_cast<size_t>(buildIndex)];
    auto doc = LoadSceneDoc(path);
    if (!doc) {
        Log::Error(doc.error());
        return false;
    }
    if (impl_->inStep) { // never free the caller's own scene under its feet: finish at the end of this frame
        LoadSceneAsync(buildIndex);
        // LoadSceneAsync has just filled impl_->load, as the index was checked above.
        impl_->load->allAtOnce = true;
        impl_->load->requestFrame = -1;
        return true;
    }
    auto staged = std::make_unique<Scene>();
    staged->buildIndex = buildIndex;
    staged->name = SceneNameOf(path);
    const Json& roots = (*doc.value())["roots"];
    for (size_t i = 0; i < roots.size(); ++i) {
        auto r =
            detail::BuildTemplate(roots[i], Assets::PathFor(path, ".json"), nullptr, staged.get(), false);
        // A root that fails to build is reported and left out; the others still load and the call
        // returns true.
        if (!r) Log::Error(r.error());
    }
    ActivateStaged(std::move(staged));
    return true;
}

// Called once per step; unless allAtOnce is set, each call does one stage. Seven roots requested
// in frame 10: the document in 11 (progress 0.1), three roots in 12 (0.44), three in 13 (0.79),
// the last in 14 (0.9), and activation in 15.
void Engine::AdvanceSceneLoad() {
    auto& L = impl_->load;
    if (!L || L->requestFrame == g_time.frameCount) return;
    if (!L->doc) {
        const std::string& path = impl_->buildScenes[static_cast<size_t>(L->index)];
        auto doc = LoadSceneDoc(path);
        if (!doc) {
            Log::Error(doc.error());
            L->op->progress = 1;
            L->op->isDone = true;
            L.reset();
            return;
        }
        L->doc = doc.value();
        L->file = Assets::PathFor(path, ".json");
        L->staging = std::make_unique<Scene>();
        L->staging->buildIndex = L->index;
        L->staging->name = SceneNameOf(path);
        L->op->progress = 0.1f;
        if (!L->allAtOnce) return;
    }
    const Json& roots = (*L->doc)["roots"];
    if (!L->built) {
        size_t end = L->allAtOnce ? roots.size() : std::min(roots.size(), L->next + kRootsPerFrame);
        for (; L->next < end; ++L->next) {
            auto r = detail::BuildTemplate(roots[L->next], L->file, nullptr, L->staging.get(), false);
            if (!r) Log::Error(r.error());
        }
        L->built = L->next >= roots.size();
        // A scene without roots counts as fully built, which also avoids dividing 0 by 0.
        L->op->progress = 0.1f + 0.8f * (roots.empty() ? 1.0f : static_cast<float>(L->next) / roots.size());
        if (!L->allAtOnce) return;
    }
    // Taken out of impl_->load before activation: code run by the new scene may request another
    // load, which would otherwise find this one pending and tear down its staging scene.
    auto pending = std::move(L);
    pending->op->progress = 1;
    pending->op->isDone = true;
    ActivateStaged(std::move(pending->staging));
}

int Engine::AddSceneLoadedListener(std::function<void(Scene&)> fn) {
    int id = impl_->nextId++;
    impl_->sceneLoaded.push_back({id, std::move(fn)});
    return id;
}

void Engine::RemoveSceneLoadedListener(int id) {
    auto& v = impl_->sceneLoaded;
    v.erase(std::remove_if(v.begin(), v.end(), [id](auto& l) { return l.id == id; }), v.end());
}

Node* Engine::CreateNode(std::string name) {
    return active_->CreateRoot(std::move(name));
}

int Engine::AddPreUpdateHook(std::function<void()> fn) {
    int id = impl_->nextId++;
    impl_->pre.push_back({id, std::make_shared<std::function<void()>>(std::move(fn))});
    return id;
}

int Engine::AddPostFrameHook(std::function<void()> fn) {
    int id = impl_->nextId++;
    impl_->post.push_back({id, std::make_shared<std::function<void()>>(std::move(fn))});
    return id;
}

// Ids come from one counter, so an id matches in at most one of the two lists. A hook removed
// while its pass is running is still called in that pass, which works from its own list.
void Engine::RemoveHook(int id) {
    for (auto* v : {&impl_->pre, &impl_->post})
        v->erase(std::remove_if(v->begin(), v->end(), [id](auto& h) { return h.id == id; }), v->end());
}

// The node stays in place until ProcessDestroys, late in the step, so code still holding it this
// frame does not lose it halfway.
void Engine::QueueDestroy(Node* n) {
    if (!n || n->IsDestroyed()) return;
    Access::MarkDestroyQueued(n);
    impl_->destroyNodes.emplace_back(n, n->liveness());
}

// Routines stop at once, and the queued mark makes Live false, so the component gets no further
// updates this frame. Only the destruction itself waits for ProcessDestroys.
void Engine::QueueDestroy(Component* c) {
    if (!c || c->IsDestroyed()) return;
    Access::destroyQueued(c) = true;
    detail::StopRoutinesOf(c);
    impl_->destroyComps.emplace_back(c, c->liveness());
}

void Engine::NotifyActivated(Node* n) {
    detail::WakeTree(n);
}

// Visits a parent before its children, the persistent scene before the active one. When visit
// returns false the whole walk ends, not just that branch.
void Engine::ForEachNode(const std::function<bool(Node*)>& visit) const {
    std::function<bool(Node*)> walk = [&](Node* n) {
        if (!visit(n)) return false;
        for (Node* ch : n->children())
            if (!walk(ch)) return false;
        return true;
    };
    for (Scene* s : {persistent_.get(), active_.get()}) {
        if (!s) continue;
        for (Node* r : s->roots())
            if (!walk(r)) return;
    }
}

// Repeats until both lists are empty, because destroying an object may queue others. Each list is
// moved out before it is walked, so new entries land in a fresh list and cannot upset the loop.
// Within a round, components go before nodes.
void Engine::ProcessDestroys() {
    while (!impl_->destroyNodes.empty() || !impl_->destroyComps.empty()) {
        auto comps = std::move(impl_->destroyComps);
        impl_->destroyComps.clear();
        for (auto& [c, life] : comps)
            if (life->alive) Access::FinishDestroy(c);
        auto nodes = std::move(impl_->destroyNodes);
        impl_->destroyNodes.clear();
        for (auto& [n, life] : nodes)
            if (life->alive) Access::FinishDestroy(n);
    }
}

// Closes the gaps in place, keeping the order and updating each slot: from A, null, B, the slot of
// B goes from 2 to 1. It must not run during a pass over comps, whose indices would then be wrong.
void Engine::Compact() {
    if (!impl_->needCompact) return;
    auto& v = impl_->comps;
    size_t j = 0;
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i]) {
            Access::slot(v[i]) = j;
            v[j++] = v[i];
        }
    v.resize(j);
    impl_->needCompact = false;
}

// Runs a snapshot of the hooks; the shared pointers keep a hook's function alive even if it
// removes itself while running. The loop goes by index because a nested call may grow the vector
// and move its elements.
template <class Hooks>
static void RunHooksOf(Hooks& hooks, std::vector<std::shared_ptr<std::function<void()>>>& running) {
    const size_t base = running.size(); // a hook may step a nested engine: keep the outer ones
    for (auto& h : hooks)
        running.push_back(h.fn);
    for (size_t i = base; i < running.size(); ++i)
        (*running[i])();
    running.resize(base);
}

// Also false for the null entries that unregistered components leave behind.
static bool Live(Component* c) {
    return c && Access::enableCalled(c) && !Access::destroyQueued(c);
}

// Runs one frame in a fixed order: input and pre-update hooks, Start and Update, routines,
// LateUpdate, tweens and timers, end-of-frame routines, then scene loading and destruction,
// post-frame hooks and drawing. dt is unscaled: with a timeScale of 0.5, a dt of 0.04 moves game
// time by 0.02 and unscaled time by 0.04.
void Engine::Step(float dt, bool draw) {
    TimeState& t = g_time;
    t.unscaledDeltaTime = dt;
    t.deltaTime = dt * t.timeScale;
    t.time += t.deltaTime;
    t.unscaledTime += dt;
    t.frameCount++;
    impl_->inStep = true;

    // Saves that reached the disk since the last frame report here, on the frame thread. A run
    // whose clock follows game time (headless, tests) is not bound to the wall: it waits for the
    // disk first, so a save requested in one frame always reports in the next and a run's events
    // repeat exactly.
    if (!backend_ || backend_->clock().followsGameTime()) Files::AwaitAllWrites();
    Files::CollectFinishedWrites();
    if (backend_) backend_->input().PollEvents(*this);
    Input::Sample();
    RunHooksOf(impl_->pre, impl_->running);
    UI::Navigate();

    auto& comps = impl_->comps;
    const size_t n = comps.size(); // components added from here on start next frame
    for (size_t i = 0; i < n; ++i) {
        Component* c = comps[i];
        if (!Live(c)) continue;
        if (!Access::started(c)) {
            Access::started(c) = true;
            c->Start();
            // Start may have destroyed this component. The entry is compared first, so that a
            // component no longer in the list is not read.
            if (comps[i] != c || !Live(c)) continue;
        }
        if (!Access::noUpdate(c)) c->Update();
    }
    // The size is taken again here, so routines begun on components added during the updates
    // already advance this frame, although their Start waits for the next.
    for (size_t i = 0, m = comps.size(); i < m; ++i) {
        Component* c = comps[i];
        if (Live(c) && Access::hasRoutines(c))
            detail::AdvanceRoutines(c, detail::RoutinePhase::Normal, t.deltaTime, t.unscaledDeltaTime);
    }
    for (size_t i = 0; i < n; ++i) {
        Component* c = comps[i];
        // The started test leaves out a component enabled after the Update pass went by it; its
        // Start comes first, next frame.
        if (Live(c) && Access::started(c) && !Access::noLateUpdate(c)) c->LateUpdate();
    }
    Tweens::Update(t.deltaTime, t.unscaledDeltaTime);
    SpawnPool::UpdateTimers(t.deltaTime);
    for (size_t i = 0, m = comps.size(); i < m; ++i) {
        Component* c = comps[i];
        if (Live(c) && Access::hasRoutines(c))
            detail::AdvanceRoutines(c, detail::RoutinePhase::EndOfFrame, t.deltaTime, t.unscaledDeltaTime);
    }
    // Scene changes and destruction wait until the passes over comps are finished, and Compact
    // follows them to remove the entries they nulled.
    AdvanceSceneLoad();
    ProcessDestroys();
    Compact();
    // inStep is still set, so a LoadScene called from one of these hooks completes in the next
    // step.
    RunHooksOf(impl_->post, impl_->running);
    impl_->inStep = false;

    if (draw && !drawsHeld_) Draw();
}

// The backend may skip a frame, either by not wanting it or by giving no renderer; EndFrame and
// the count of drawn frames follow only a successful BeginFrame.
void Engine::Draw() {
    if (backend_ && backend_->render().WantsRender(g_time.frameCount))
        if (Renderer* r = backend_->render().BeginFrame()) {
            RenderScene(*this, *r);
            backend_->render().EndFrame();
            ++drawn_;
        }
}

// While a driver is set, it gets the frame in place of Step and decides what to do with it.
void Engine::RunFrame(float dt, bool draw) {
    if (driver_) {
        // A copy: the driver may take itself away.
        FrameDriver d = driver_;
        d(dt, draw);
    } else {
        Step(dt, draw);
    }
}

namespace {
constexpr double kWindowStep = 1.0 / 30.0;

// Fixed game steps from the wall clock: every step that is due, drawing only after the last, so a
// device too slow to draw 30 frames a second shows fewer frames of a fight that keeps its speed.
// After a stall (a hidden tab, a debugger) at most a quarter second is caught up. Returns the
// seconds until the next step.
double RunDueSteps(Engine& engine, double& last, double& acc) {
    double now = engine.backend()->clock().RealSeconds();
    acc += now - last;
    last = now;
    if (acc > 0.25) acc = 0.25;
    // If 0.08 seconds are due, two steps run and about 0.013 stays in acc. Only the second step
    // leaves less than a full step, so only it draws, and the wait returned is about 0.02.
    while (acc >= kWindowStep && !engine.quitRequested()) {
        acc -= kWindowStep;
        engine.RunFrame(static_cast<float>(kWindowStep), acc < kWindowStep);
    }
    return kWindowStep - acc;
}
} // namespace

// Without a backend there is no clock to wait for, so steps run back to back until quit is
// requested. With one, both callbacks hold this engine, which must outlive the loop.
void Engine::RunWindowLoop() {
    if (!backend_) {
        while (!quit_)
            RunFrame(static_cast<float>(kWindowStep));
        return;
    }
    static double last, acc;
    last = backend_->clock().RealSeconds();
    acc = kWindowStep; // draw the first frame at once
    // Kept outside the call: in the browser the loop outlives it.
    backend_->RunFrames([this] { return RunDueSteps(*this, last, acc); }, [this] { return quit_; });
}

} // namespace sky
