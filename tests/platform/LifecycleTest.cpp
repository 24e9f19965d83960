// Component lifecycle, deferred destruction, references and routines.
#include <gmock/gmock.h>

#include "EngineFixture.h"
#include "platform/Fields.h"
#include "platform/Object.h"

using namespace sky;
using skytest::EngineTest;
using ::testing::ElementsAre;

namespace {

// Pins down the order of component callbacks, what destruction does and when, how lookups and
// transforms behave, and on which frame a suspended routine resumes. The lifecycle tests attach
// Probe components that append each callback to one shared log, step the engine and compare the
// whole log, so a missing, extra or reordered call fails. The routine tests do the same with
// Runner, whose coroutines write a tag and often the frame number into the fixture's list. The
// expected frame numbers rest on a fixed step of 1/30 second.
std::vector<std::string> g_log;

struct Probe : Component {
    std::string id = "p";
    Node* other = nullptr;
    void Reflect(Fields& f) override {
        f("id", id);
        f("other", other);
    }
    void Awake() override { g_log.push_back(id + ".Awake" + (other ? "(" + other->name() + ")" : "")); }
    void OnEnable() override { g_log.push_back(id + ".OnEnable"); }
    void Start() override { g_log.push_back(id + ".Start"); }
    void Update() override { g_log.push_back(id + ".Update"); }
    void LateUpdate() override { g_log.push_back(id + ".LateUpdate"); }
    void OnDisable() override { g_log.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(id + ".OnDestroy"); }
};
SKY_REGISTER_COMPONENT(Probe);

// The id is set only after AddComponent has returned. On an active node Awake and OnEnable have
// already run by then and are logged under the default "p"; later callbacks carry the given id.
Probe* AddProbe(Node* n, std::string id) {
    auto* p = n->AddComponent<Probe>();
    p->id = std::move(id);
    return p;
}

} // namespace

class Lifecycle : public EngineTest {
protected:
    // The log is global and outlives a test, so each test has to start by emptying it.
    void SetUp() override {
        EngineTest::SetUp();
        g_log.clear();
    }
};

TEST_F(Lifecycle, AwakeEnableStartUpdateLateUpdateInCreationOrder) {
    Node* a = engine->CreateNode("A");
    Node* b = engine->CreateNode("B");
    Probe* pa = a->AddComponent<Probe>(); // Awake/OnEnable at once, with the default id
    pa->id = "a";
    AddProbe(b, "b");
    g_log.clear();
    // Start comes right before the component's own first Update, not in a pass of its own, so
    // "b.Start" follows "a.Update". LateUpdate is a separate pass after all the updates.
    Steps(2);
    EXPECT_THAT(g_log, ElementsAre("a.Start", "a.Update", "b.Start", "b.Update", "a.LateUpdate",
                                   "b.LateUpdate", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"));
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        bool done = false;
        void Update() override {
            // The guard keeps the second frame from adding another probe, whose "p.Awake" would
            // then turn up in the log.
            if (!done) AddProbe(node(), "late");
            done = true;
        }
    };
    engine->CreateNode("S")->AddComponent<Spawner>();
    Steps(1);
    EXPECT_THAT(g_log, ElementsAre("p.Awake", "p.OnEnable")); // woken at once, but no Update yet
    g_log.clear();
    Steps(1);
    EXPECT_THAT(g_log, ElementsAre("late.Start", "late.Update", "late.LateUpdate"));
}

TEST_F(Lifecycle, InactiveNodeAwakesOnFirstActivationAndTogglesEnable) {
    Node* parent = engine->CreateNode("P");
    Node* child = parent->CreateChild("C");
    parent->SetActive(false);
    // Adding to an inactive branch runs no callback, and neither does stepping a frame.
    Probe* p = child->AddComponent<Probe>();
    EXPECT_TRUE(g_log.empty());
    Steps(1);
    EXPECT_TRUE(g_log.empty());
    // The callbacks run inside these calls, with no frame stepped. Awake comes once, at the first
    // activation; later ones give only OnEnable. Disabling twice logs a single OnDisable.
    parent->SetActive(true);
    parent->SetActive(false);
    parent->SetActive(true);
    p->SetEnabled(false);
    p->SetEnabled(false);
    EXPECT_THAT(g_log, ElementsAre("p.Awake", "p.OnEnable", "p.OnDisable", "p.OnEnable", "p.OnDisable"));
    EXPECT_FALSE(p->isActiveAndEnabled());
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndRefsGoStale) {
    Node* n = engine->CreateNode("N");
    Node* child = n->CreateChild("C");
    Probe* p = AddProbe(child, "c");
    Ref<Probe> ref(p);
    Ref<Node> nodeRef(n);
    // Starts as true so that the test also fails if the hook never runs.
    bool seenAliveInPostHook = true;
    struct Killer : Component {
        Node* victim = nullptr;
        void Update() override {
            Destroy(victim);
            Destroy(victim); // twice is harmless
        }
    };
    Node* k = engine->CreateNode("K");
    k->AddComponent<Killer>()->victim = n;
    // Post-frame hooks run after the teardown, so the reference must already be empty here.
    // Destroying N takes its child and the child's probe along. There is no "c.LateUpdate" in the
    // log either, because the probe was marked as destroyed before that pass.
    engine->AddPostFrameHook([&] { seenAliveInPostHook = static_cast<bool>(ref); });
    g_log.clear();
    Steps(1);
    // The victim updated before the killer ran (creation order) and is then torn down at the end.
    EXPECT_THAT(g_log, ElementsAre("c.Start", "c.Update", "c.OnDisable", "c.OnDestroy"));
    EXPECT_FALSE(seenAliveInPostHook);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(nodeRef);
    EXPECT_EQ(FindNode("N"), nullptr);
    EXPECT_EQ(engine->activeScene()->roots().size(), 1u);
}

// GetComponent remembers each concrete type's answer: asked again, through a second base (at
// another address inside the object) and for types the component is not, it must keep agreeing
// with dynamic_cast.
struct Mixin {
    virtual ~Mixin() = default;
    int tag = 7;
};
// The Mixin part lies at its own offset behind Probe, so a cast has to adjust the pointer. Handing
// back the component's address unchanged would fail the comparison and the check of the tag.
struct Derived : Probe, Mixin {};
struct Other : Component {};

TEST_F(Lifecycle, ComponentLookupsAgreeWithDynamicCastEveryTime) {
    Node* n = engine->CreateNode("N");
    auto* d = n->AddComponent<Derived>();
    auto* o = n->AddComponent<Other>();
    // The first round asks each question for the first time, the later ones get the remembered
    // answer. Taking both components in turn mixes hits and misses for the same target type.
    for (int round = 0; round < 3; ++round) {
        for (Component* c : {static_cast<Component*>(d), static_cast<Component*>(o)}) {
            EXPECT_EQ(ComponentCast<Probe>(c), dynamic_cast<Probe*>(c));
            EXPECT_EQ(ComponentCast<Mixin>(c), dynamic_cast<Mixin*>(c));
            EXPECT_EQ(ComponentCast<Derived>(c), dynamic_cast<Derived*>(c));
            EXPECT_EQ(ComponentCast<const Mixin>(static_cast<const Component*>(c)),
                      dynamic_cast<const Mixin*>(c));
        }
        ASSERT_NE(ComponentCast<Mixin>(d), nullptr);
        EXPECT_EQ(ComponentCast<Mixin>(d)->tag, 7);
        EXPECT_EQ(n->GetComponent<Probe>(), d);
        EXPECT_EQ(n->GetComponent<Other>(), o);
        EXPECT_EQ(n->GetComponents<Component>().size(), 2u);
    }
    EXPECT_EQ(ComponentCast<Probe>(static_cast<Component*>(nullptr)), nullptr);
}

TEST_F(Lifecycle, DestroyedFlagIsImmediateAndDestroyedComponentsStopUpdating) {
    Node* n = engine->CreateNode("N");
    Probe* p = AddProbe(n, "x");
    Steps(1);
    g_log.clear();
    Destroy(p);
    // Reading p is still valid here: the flag is set and lookups skip the component at once, but
    // the object stays until the end of the next frame, when OnDisable and OnDestroy run.
    EXPECT_TRUE(p->IsDestroyed());
    EXPECT_EQ(n->GetComponent<Probe>(), nullptr);
    Steps(1);
    EXPECT_THAT(g_log, ElementsAre("x.OnDisable", "x.OnDestroy"));
    EXPECT_TRUE(n->components().empty());
}

TEST_F(Lifecycle, TransformComposesRotationScaleAndMirror) {
    Node* root = engine->CreateNode("R");
    root->setLocalPosition({100, 50, 0});
    root->setLocalEulerAngles({0, 0, 90});
    Node* c = root->CreateChild("C");
    // The root's quarter turn takes (10, 0) to (0, 10), which added to (100, 50) gives (100, 60).
    // With the half turn about y further down, it becomes (-10, 0) and x is 90.
    c->setLocalPosition({10, 0, 0});
    EXPECT_NEAR(c->position().x, 100, 1e-4);
    EXPECT_NEAR(c->position().y, 60, 1e-4);
    EXPECT_NEAR(c->eulerAngles().z, 90, 1e-3);
    root->setLocalEulerAngles({0, 180, 0}); // mirrored facing
    EXPECT_NEAR(c->position().x, 90, 1e-4);
    EXPECT_NEAR(c->right().x, -1, 1e-5);
    EXPECT_NEAR(c->eulerAngles().y, 180, 1e-3);
    Vec3 back = c->InverseTransformPoint(c->TransformPoint({3, 4, 0}));
    EXPECT_NEAR(back.x, 3, 1e-4);
    EXPECT_NEAR(back.y, 4, 1e-4);
    // The second argument keeps the world transform, so position and facing must read the same
    // without the parent.
    c->SetParent(nullptr, true);
    EXPECT_NEAR(c->position().x, 90, 1e-4);
    EXPECT_NEAR(c->eulerAngles().y, 180, 1e-3);
    c->setRight({0, -1, 0});
    // Pointing right straight down is a turn of -90 degrees, which is reported as 270.
    EXPECT_NEAR(c->eulerAngles().z, 270, 1e-3);
}

// ---------------------------------------------------------------------------------------------
// Routines

namespace {
struct Runner : Component {
    std::vector<std::string>* out = nullptr;
    // The tag is taken by value because the routine outlives the call: a reference to the caller's
    // temporary string would dangle after the first wait.
    Routine Seconds(float s, std::string tag) {
        co_await WaitForSeconds(s);
        out->push_back(tag + "@" + std::to_string(Time().frameCount));
    }
    Routine Frames() {
        out->push_back("f0@" + std::to_string(Time().frameCount));
        co_await NextFrame{};
        out->push_back("f1@" + std::to_string(Time().frameCount));
        co_await EndOfFrame{};
        out->push_back("eof@" + std::to_string(Time().frameCount));
    }
    // Each level prints, waits one frame and then awaits the next level, which starts in that same
    // frame. Levels 0, 1 and 2 print on frames 0, 1 and 2; on frame 3 the deepest one finishes and
    // the whole chain unwinds without losing a frame.
    Routine Child(int depth) {
        out->push_back("child" + std::to_string(depth));
        co_await NextFrame{};
        if (depth < 2) co_await Child(depth + 1);
        out->push_back("child" + std::to_string(depth) + " done@" + std::to_string(Time().frameCount));
    }
    Routine Parent() {
        co_await Child(0);
        out->push_back("parent done@" + std::to_string(Time().frameCount));
    }
    // The flag is read through the pointer whenever the condition is checked, so it has to outlive
    // the routine.
    Routine Until(bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        out->push_back("until@" + std::to_string(Time().frameCount));
    }
    Routine Forever(std::string tag) {
        for (;;) {
            co_await NextFrame{};
            out->push_back(tag);
        }
    }
};
} // namespace

class Routines : public EngineTest {
protected:
    // The output list is set before any routine starts, since StartRoutine runs the body up to its
    // first wait at once; that is why "f0" carries frame 0.
    void SetUp() override {
        EngineTest::SetUp();
        node = engine->CreateNode("R");
        r = node->AddComponent<Runner>();
        r->out = &out;
    }
    Node* node = nullptr;
    Runner* r = nullptr;
    std::vector<std::string> out;
};

TEST_F(Routines, EachWaitKindResumesOnTheRightFrame) {
    r->StartRoutine("s", r->Seconds(0.5f, "half"));
    r->StartRoutine("f", r->Frames());
    bool flag = false;
    r->StartRoutine("u", r->Until(&flag));
    Steps(3);
    // The flag is set after frame 3, so the condition first holds on frame 4. Half a second is 15
    // steps of 1/30, hence "half@15". The end-of-frame wait resumes within the frame it began in.
    flag = true;
    Steps(13);
    EXPECT_THAT(out, ElementsAre("f0@0", "f1@1", "eof@1", "until@4", "half@15"));
}

TEST_F(Routines, GameTimeWaitsStopAtTimeScaleZeroButRealtimeWaitsDoNot) {
    r->StartRoutine("s", r->Seconds(0.1f, "scaled"));
    // The lambda captures nothing and gets the runner as a parameter. Parameters are copied into
    // the coroutine's frame, while captures would die with the temporary lambda at the end of this
    // statement.
    r->StartRoutine([](Runner* self) -> Routine {
        co_await WaitForSecondsRealtime(0.1f);
        self->out->push_back("real");
    }(r));
    Time().timeScale = 0;
    Steps(10);
    EXPECT_THAT(out, ElementsAre("real"));
    Time().timeScale = 1;
    // The ten frozen frames add nothing to the scaled wait, which needs 0.1 second, or 3 steps,
    // and so ends on frame 13.
    Steps(3);
    EXPECT_THAT(out, ElementsAre("real", "scaled@13"));
}

TEST_F(Routines, NestedRoutinesRunToCompletionBeforeTheParentResumes) {
    r->StartRoutine("p", r->Parent());
    Steps(4);
    EXPECT_THAT(out, ElementsAre("child0", "child1", "child2", "child2 done@3", "child1 done@3",
                                 "child0 done@3", "parent done@3"));
}

TEST_F(Routines, StopByNameAndStopOnDeactivateDisableAndDestroy) {
    r->StartRoutine("a", r->Forever("a"));
    // A second routine under the same name runs beside the first, and stopping by that name ends
    // both.
    r->StartRoutine("a", r->Forever("a2"));
    r->StartRoutine("b", r->Forever("b"));
    Steps(1);
    r->StopRoutine("a");
    EXPECT_FALSE(r->IsRoutineRunning("a"));
    EXPECT_TRUE(r->IsRoutineRunning("b"));
    Steps(1);
    EXPECT_THAT(out, ElementsAre("a", "a2", "b", "b"));
    node->SetActive(false);
    EXPECT_FALSE(r->IsRoutineRunning("b"));
    // Activating the node again doesn't bring back stopped routines, so the output stays at 4
    // entries. The same goes for disabling, and after Destroy the routine is gone at once, before
    // the frame ends.
    node->SetActive(true);
    Steps(2);
    EXPECT_EQ(out.size(), 4u);
    r->StartRoutine("c", r->Forever("c"));
    r->SetEnabled(false);
    EXPECT_FALSE(r->IsRoutineRunning("c"));
    r->SetEnabled(true);
    r->StartRoutine("d", r->Forever("d"));
    Destroy(node);
    EXPECT_FALSE(r->IsRoutineRunning("d"));
    Steps(2);
    EXPECT_EQ(out.size(), 4u);
}

TEST_F(Routines, ARoutineMayStopItselfAndInvokeCountsGameTime) {
    r->StartRoutine("self", [](Runner* self) -> Routine {
        co_await NextFrame{};
        self->out->push_back("before stop");
        // The routine is still executing while it is being stopped. It goes on to its next
        // co_await, so its coroutine frame has to last until there, and then it is never resumed.
        self->StopAllRoutines();
        co_await NextFrame{};
        self->out->push_back("never");
    }(r));
    // The delayed call sits on a Runner of its own, apart from the one that stops its routines. It
    // writes to the fixture's list directly, as this Runner's out stays null. 0.2 second is 6
    // steps.
    engine->CreateNode("I")->AddComponent<Runner>()->Invoke(
        "later", 0.2f, [this] { out.push_back("invoked@" + std::to_string(Time().frameCount)); });
    Steps(8);
    EXPECT_THAT(out, ElementsAre("before stop", "invoked@6"));
}

TEST_F(Routines, StartingOnAnInactiveComponentIsRefusedWithAWarning) {
    node->SetActive(false);
    r->StartRoutine("x", r->Forever("x"));
    EXPECT_FALSE(r->IsRoutineRunning("x"));
    ASSERT_FALSE(logged.empty());
    // The newest log line must name the refused routine in single quotes.
    EXPECT_NE(logged.back().find("'x'"), std::string::npos);
}
