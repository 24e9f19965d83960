// The engine: owns the loaded scenes, the frame loop, time, the random source and the backends.
// One Engine exists per run (tests make their own, headless); game code reaches it as sky::engine().
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Object.h"

namespace sky {

class Backend;
class Input;
class AudioSystem;

// Frame time. Every value is for the current frame; game code reads it through sky::Time().
struct TimeState {
    float deltaTime = 0; // scaled by timeScale
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    // Seconds since start, in double precision: a float would lose a share of every step once
    // runs last hours (a headless run of 1.8 M frames drifted by over 20 minutes).
    double time = 0; // scaled
    double unscaledTime = 0;
    int64_t frameCount = 0;
    int targetFrameRate = 30;
};
TimeState& Time();

// A loaded scene: its build index and its root nodes.
class Scene {
public:
    int buildIndex = -1;
    std::string name;
    const std::vector<Node*>& roots() const { return rootView_; }
    Node* CreateRoot(std::string name);
    void AdoptRoot(std::unique_ptr<Node> n);
    std::unique_ptr<Node> ReleaseRoot(Node* n);

private:
    friend class Engine;
    friend struct detail::Access;
    std::vector<std::unique_ptr<Node>> roots_;
    std::vector<Node*> rootView_;
};

// Progress of an asynchronous scene load, polled once per frame.
struct SceneLoad {
    int buildIndex = -1;
    float progress = 0; // 0..1; 1 once the new scene is active
    bool isDone = false;
};

// Seeded random source. The game keeps two: Rand() for everything that can change how a fight goes
// (the AI, hits, the draw of opponents and stages) and EffectsRand() for what only shows (camera
// shake, particles, flashes, menu idles). A display option that skips an effect therefore never
// moves the fight's draws, and a seeded run decides the same way whatever the player watches.
class Random {
public:
    void Seed(uint64_t seed);
    uint64_t seed() const { return seed_; }
    int Range(int minInclusive, int maxExclusive); // returns min when max <= min
    float Range(float minInclusive, float maxInclusive);
    float value(); // 0..1 inclusive
    Vec3 insideUnitSphere();
    uint64_t NextU64();
    // Full state, for replays and tests.
    uint64_t state[4] = {};

private:
    uint64_t seed_ = 0;
};
Random& Rand();
Random& EffectsRand();
// Seeds both sources from one run seed (the effects source from a value derived from it).
void SeedRandomSources(uint64_t seed);

// Which backend the engine starts with when none is handed to it: None (tests that need no
// drawing or sound), Headless (automation: software render on request, recorded audio), Window (a
// desktop window) or Web (a browser canvas; only in the WebAssembly build).
enum class BackendKind { None, Headless, Window, Web };

struct EngineConfig {
    BackendKind backend = BackendKind::None;
    uint64_t seed = 1;
    std::string dataDir; // asset root (default: the source tree's data/)
    std::string homeDir; // all persistent state
    std::string nowIso;  // device clock start, empty = system clock
    int windowWidth = 1280, windowHeight = 720;
    bool fullscreen = false;
    std::string iconPath;     // the window's icon (PNG), none when empty
    std::string controllerDb; // extra gamepad mappings (gamecontrollerdb.txt), read when present
};

class Engine {
public:
    // Starts the backend cfg.backend names.
    explicit Engine(EngineConfig cfg);
    // Runs on the given backend (nullptr: none), whatever cfg.backend says.
    Engine(EngineConfig cfg, std::unique_ptr<Backend> backend);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();
    const EngineConfig& config() const { return cfg_; }
    Backend* backend() const { return backend_.get(); }

    // Scenes. Build index -> asset path of the scene's template list (data/Scenes/<name>.json).
    void SetBuildScenes(std::vector<std::string> scenePaths);
    // Replaces the loaded scene; nodes marked DontDestroyOnLoad survive. Instantiation is spread
    // over several frames; progress rises to 1 and the scene-loaded event fires when it is active.
    std::shared_ptr<SceneLoad> LoadSceneAsync(int buildIndex);
    // Immediate load (tests and the first scene).
    bool LoadScene(int buildIndex);
    Scene* activeScene() const { return active_.get(); }
    Scene* persistentScene() const { return persistent_.get(); }
    // Scene-loaded listeners: (scene). Returns an id for removal.
    int AddSceneLoadedListener(std::function<void(Scene&)> fn);
    void RemoveSceneLoadedListener(int id);

    // Creates a new root node in the active scene.
    Node* CreateNode(std::string name);

    // One frame: input sampling, Update, routines, LateUpdate, tweens, pool timers, end-of-frame
    // waits, deferred destroys, then render (when a renderer is attached, rendering is wanted and
    // `draw` is set: a device behind the clock skips drawing, never a step).
    void Step(float dt, bool draw = true);
    // Runs the window loop until quit: fixed 1/30 s game steps on the wall clock, each step that
    // is due, drawing after the last of them.
    void RunWindowLoop();
    // Who runs the game's frames. While a driver is set, the loops (the window's and the headless
    // run's) hand each frame to it instead of stepping once: online play steps the fight as often
    // as a rollback needs, or not at all while it waits for the other player. RunFrame is one
    // frame of a loop: the driver's, else one Step.
    using FrameDriver = std::function<void(float dt, bool draw)>;
    void SetFrameDriver(FrameDriver driver) { driver_ = std::move(driver); }
    bool HasFrameDriver() const { return static_cast<bool>(driver_); }
    void RunFrame(float dt, bool draw = true);
    // While held, Step draws nothing (the frames a rollback runs again); Draw then shows the
    // frame as it stands, once.
    void HoldDraws(bool held) { drawsHeld_ = held; }
    void Draw();
    // Frames drawn so far (fewer than frameCount when a slow device skipped drawing some).
    int64_t drawnFrames() const { return drawn_; }
    void RequestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // Depth-first walk of the persistent scene then the active scene.
    void ForEachNode(const std::function<bool(Node*)>& visit) const; // return false to stop

    // Called once per frame before Update of components (the automation driver feeds input here).
    int AddPreUpdateHook(std::function<void()> fn);
    int AddPostFrameHook(std::function<void()> fn); // after deferred destroys, before render
    void RemoveHook(int id);

    // Internal bookkeeping used by Node / Component.
    void QueueDestroy(Node* n);
    void QueueDestroy(Component* c);
    void NotifyActivated(Node* n);

private:
    friend struct detail::Access;
    struct Impl;
    void ActivateStaged(std::unique_ptr<Scene> staged);
    void AdvanceSceneLoad();
    void ProcessDestroys();
    void Compact();
    EngineConfig cfg_;
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<Scene> persistent_, active_;
    std::unique_ptr<Impl> impl_;
    bool quit_ = false;
    bool drawsHeld_ = false;
    int64_t drawn_ = 0;
    FrameDriver driver_;
};

inline Engine& engine() {
    return *Engine::Current();
}

template <class T> T* FindObjectOfType() {
    T* found = nullptr;
    if (auto* e = Engine::Current())
        e->ForEachNode([&](Node* n) {
            if (!n->activeInHierarchy()) return true;
            found = n->GetComponent<T>();
            return found == nullptr;
        });
    return found;
}

} // namespace sky
