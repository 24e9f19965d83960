// Templates, scenes, input combining, tweens and pools.
#include <gmock/gmock.h>

#include "EngineFixture.h"
#include "platform/Fields.h"
#include "platform/Input.h"
#include "platform/Pool.h"
#include "platform/Tween.h"

using namespace sky;
using skytest::EngineTest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Checks asset templates, scene loading, input, tweens and object pools, mostly on the engine from
// the EngineTest fixture. Tests write small JSON files, load them through Assets, a scene or a
// pool, advance time with Steps and look at the resulting nodes. Holder is the probe: it takes one
// field of each supported kind from JSON and logs its life-cycle calls to this global list, so
// tests can compare their order. The list outlives a test, so the Templates and Pools fixtures
// clear it in SetUp.
std::vector<std::string> g_events;

// Has a value, a node reference, a component reference and a node list, so one type covers the
// kinds of field that a template can fill.
struct Holder : Component {
    float speed = 0;
    Vec2 size{};
    Color tint = Color::white();
    Node* target = nullptr;
    Holder* peer = nullptr;
    std::vector<Node*> list;
    std::string seenInAwake;
    // The strings are the JSON keys. A key that is not bound here is rejected on load, as the
    // misspelt "sped" case shows.
    void Reflect(Fields& f) override {
        f("speed", speed);
        f("size", size);
        f("tint", tint);
        f("target", target);
        f("peer", peer);
        f("list", list);
    }
    // Stores the names that the references led to at this very moment. Had they been filled in
    // later, the string would hold "-" and no test could mistake one order for the other.
    void Awake() override {
        seenInAwake = target ? target->name() : "-";
        if (peer) seenInAwake += "/" + std::string(peer->node()->name());
        g_events.push_back("Awake " + node()->name());
    }
    void OnSpawned() override { g_events.push_back("spawned " + node()->name()); }
    void OnDespawned() override { g_events.push_back("despawned " + node()->name()); }
};
// Makes the name usable as "type" in the JSON; an unregistered name is a load error.
SKY_REGISTER_COMPONENT(Holder);

} // namespace

class Templates : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_events.clear();
    }
};

TEST_F(Templates, NestedTemplatesWithOverridesAndReferencesResolvedBeforeAwake) {
    // The empty target path is resolved inside this template, so it has to mean Spark's root even
    // after Spark is nested in another tree.
    Write("Effects/Spark", R"({"name": "Spark", "components": [{"type": "Holder", "speed": 3, "target": ""}],
                               "children": [{"name": "Glow"}]})");
    // The nested Spark gets a new name and position from its parent. "Fx" as peer names a node but
    // must yield the Holder on it, and "Fx/Glow" reaches into the nested template.
    Write("Characters/Hero", R"({"name": "Hero", "tag": "Player", "layer": 8,
        "components": [{"type": "Holder", "speed": 2.5, "size": [60, 120], "tint": "#ff000080",
                        "target": "Body/Hand", "peer": "Fx", "list": ["Body", "Fx/Glow", null]}],
        "children": [{"name": "Body", "position": [1, 2], "children": [{"name": "Hand", "active": false}]},
                     {"template": "Effects/Spark", "name": "Fx", "position": [5, 0, 0]}]})");
    auto r = Assets::Instantiate("Characters/Hero");
    ASSERT_TRUE(r) << r.error();
    Node* hero = r.value();
    EXPECT_EQ(hero->tag, "Player");
    EXPECT_EQ(hero->layer, 8);
    auto* h = hero->GetComponent<Holder>();
    EXPECT_FLOAT_EQ(h->speed, 2.5f);
    EXPECT_EQ(h->size, (Vec2{60, 120}));
    // The last two hex digits are alpha: 80 is 128, so 128 / 255, or about 0.5.
    EXPECT_NEAR(h->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(h->seenInAwake, "Hand/Fx"); // references were set before Awake
    ASSERT_EQ(h->list.size(), 3u);
    EXPECT_EQ(h->list[1]->name(), "Glow");
    EXPECT_EQ(h->list[2], nullptr);
    Node* fx = hero->Find("Fx");
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->localPosition(), (Vec3{5, 0, 0}));
    EXPECT_EQ(fx->GetComponent<Holder>()->target, fx); // "" = the nested template's own root
    // Find must reach the inactive Hand too, otherwise this line would dereference null.
    EXPECT_FALSE(hero->Find("Body/Hand")->activeSelf());
    // A position with two numbers leaves z at 0.
    EXPECT_EQ(hero->Find("Body")->localPosition(), (Vec3{1, 2, 0}));
}

TEST_F(Templates, ErrorsNameTheFileAndTheKeyAndNothingIsCreated) {
    struct Case {
        const char* json;
        const char* expect;
    };
    // The expected text is the path from the root to the offending key. In the "peer" case the
    // empty path means the root of the tree, which has no Holder, so it fails although node A has
    // one itself.
    const Case cases[] = {
        {R"({"components": [{"type": "Nope"}]})", "components[0].type: unknown component type 'Nope'"},
        {R"({"components": [{"type": "Holder", "sped": 1}]})", "components[0](Holder).sped: unknown key"},
        {R"({"components": [{"type": "Holder", "speed": "fast"}]})",
         "components[0](Holder).speed: wrong type"},
        {R"({"components": [{"type": "Holder", "tint": "#zz0000"}]})", "(Holder).tint: wrong type"},
        {R"({"components": [{"type": "Holder", "target": "Missing"}]})", "target: no node at path 'Missing'"},
        {R"({"children": [{"name": "A", "components": [{"type": "Holder", "peer": ""}]}], "components": []})",
         "children[0].components[0](Holder).peer"},
        {R"({"position": "here"})", "position: wrong type"},
        {R"({"colour": 1})", "colour: unknown key"},
        {R"({"children": [{"template": "Bad"}]})", "children[0].template: 'Bad' nests itself"},
        {R"({"children": [{"template": "Absent"}]})", "missing asset 'Absent'"},
        {R"([1, 2])", "expected a node object"},
    };
    for (const Case& c : cases) {
        Write("Bad", c.json);
        // The same file name is rewritten for each row, so the cached copy must go or the earlier
        // JSON would be tested again.
        Assets::ClearCache();
        size_t roots = engine->activeScene()->roots().size();
        auto r = Assets::Instantiate("Bad");
        ASSERT_FALSE(r) << c.json;
        EXPECT_THAT(r.error(), HasSubstr("Bad.json")) << c.json;
        EXPECT_THAT(r.error(), HasSubstr(c.expect)) << c.json;
        // The root count has to be the same as before the call: a tree that fails halfway may not
        // leave nodes in the scene.
        EXPECT_EQ(engine->activeScene()->roots().size(), roots);
    }
    EXPECT_TRUE(g_events.empty()); // no Awake ran for any broken tree
    // Cut off after the key, so this fails in the JSON parser, before any node or key is looked
    // at.
    Write("Broken", "{\"name\": ");
    auto r = Assets::Instantiate("Broken");
    ASSERT_FALSE(r);
    EXPECT_THAT(r.error(), HasSubstr("Broken.json: malformed JSON"));
}

// Baked files live in a second folder searched after the data folder; the data folder wins.
TEST_F(Templates, TheGeneratedFolderIsSearchedAfterTheDataFolder) {
    auto gen = dir / "generated";
    std::filesystem::create_directories(gen / "UI");
    // Both.json exists in the two folders with different content, while Baked.json exists in this
    // one alone.
    std::ofstream(gen / "UI" / "Both.json") << R"({"name": "FromGenerated"})";
    std::ofstream(gen / "UI" / "Baked.json") << R"({"name": "Baked"})";
    Write("UI/Both", R"({"name": "FromData"})");
    Assets::SetGeneratedRoot(gen.string());
    EXPECT_EQ(Assets::PathFor("UI/Both", ".json"), (dir / "UI" / "Both.json").string());
    EXPECT_EQ(Assets::PathFor("UI/Baked", ".json"), (gen / "UI" / "Baked.json").string());
    // When neither folder has the file, the answer is the path in the data folder.
    EXPECT_EQ(Assets::PathFor("UI/Neither", ".json"), (dir / "UI" / "Neither.json").string());
    auto made = Assets::Instantiate("UI/Baked");
    ASSERT_TRUE(made) << made.error();
    EXPECT_EQ(made.value()->name(), "Baked");
    EXPECT_FALSE(Assets::Exists("UI/Neither"));
    // Another data folder than the source tree's has no generated folder of its own.
    Assets::SetRoot(dir.string());
    // Setting the root again drops the generated folder, even though the path is the same
    // directory as before. A caller that wants both must set the generated root last.
    EXPECT_EQ(Assets::GeneratedRoot(), "");
    EXPECT_FALSE(Assets::Exists("UI/Baked"));
}

TEST_F(Templates, AsyncSceneLoadRaisesProgressKeepsPersistentRootsAndNotifies) {
    Write("Scenes/First", R"({"roots": [{"name": "Keeper"}, {"name": "Old"}]})");
    Write("Scenes/Second", R"({"roots": [{"name": "A", "components": [{"type": "Holder"}]}, {"name": "B"},
                                         {"name": "C"}, {"name": "D"}, {"template": "Thing", "name": "E"}]})");
    Write("Thing", R"({"name": "Thing"})");
    engine->SetBuildScenes({"Scenes/First", "Scenes/Second"});
    ASSERT_TRUE(engine->LoadScene(0));
    // Keeper is marked to survive the switch and Old is not, so the two show both outcomes.
    FindNode("Keeper")->DontDestroyOnLoad();
    // A Ref turns false once its node is destroyed, which makes it possible to ask about Old after
    // the scene change without touching freed memory.
    Ref<Node> old(FindNode("Old"));
    std::vector<std::string> loaded;
    // Records name, build index and root count. "Second:1:5" counts the five roots from the file,
    // so Keeper is not among them.
    engine->AddSceneLoadedListener([&](Scene& s) {
        loaded.push_back(s.name + ":" + std::to_string(s.buildIndex) + ":" +
                         std::to_string(s.roots().size()));
        EXPECT_NE(FindNode("A"), nullptr);
        // One entry, because A is the one node here with a Holder.
        EXPECT_EQ(g_events.size(), 1u); // Awake ran before the listener
    });
    auto op = engine->LoadSceneAsync(1);
    std::vector<float> progress;
    // The limit of 10 steps makes a load that never finishes fail the test instead of hanging it.
    for (int i = 0; i < 10 && !op->isDone; ++i) {
        Steps(1);
        progress.push_back(op->progress);
        if (!op->isDone) {
            EXPECT_TRUE(old) << "the old scene stays until the new one is active";
        }
    }
    ASSERT_TRUE(op->isDone);
    // At least three steps show that the work is spread over frames. The values may repeat but
    // must not fall, and the last is 1.
    EXPECT_GE(progress.size(), 3u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_THAT(loaded, ElementsAre("Second:1:5"));
    EXPECT_FALSE(old);
    EXPECT_NE(FindNode("Keeper"), nullptr);
    EXPECT_NE(FindNode("E"), nullptr);
    EXPECT_EQ(engine->activeScene()->buildIndex, 1);

    // Only indices 0 and 1 exist. The operation comes back already done, so code waiting on isDone
    // doesn't wait forever, and the error goes to the log.
    auto bad = engine->LoadSceneAsync(7);
    EXPECT_TRUE(bad->isDone);
    EXPECT_THAT(logged.back(), HasSubstr("build index 7"));
}

TEST(InputCombine, AxesTakeTheStrongestSourceButtonsAnySourceAndEdgesLastOneFrame) {
    Input::Reset();
    // The two sources disagree, and the one further from zero wins: 0.9 over -0.4. The two are not
    // added, which would give 0.5.
    Input::SetAxis("keyboard", "Horizontal", -0.4f);
    Input::SetAxis("touch", "Horizontal", 0.9f);
    // Beyond the range on purpose: -3 must come out as -1.
    Input::SetAxis("pad", "Vertical", -3.0f);
    Input::SetButton("keyboard", "ATK", true);
    // A released button on one source must not cancel the same button held on another.
    Input::SetButton("touch", "ATK", false);
    Input::PressBack();
    // The calls above take effect for readers at Sample, which also compares with the previous
    // sample to find presses and releases.
    Input::Sample();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.9f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -1.0f);
    EXPECT_TRUE(Input::GetButton("ATK"));
    EXPECT_TRUE(Input::GetButtonDown("ATK"));
    EXPECT_TRUE(Input::GetBackKeyDown());
    // With nothing changed, ATK is still held but no longer newly pressed, and the back key, being
    // a single event, is gone.
    Input::Sample();
    EXPECT_TRUE(Input::GetButton("ATK"));
    EXPECT_FALSE(Input::GetButtonDown("ATK"));
    EXPECT_FALSE(Input::GetBackKeyDown());
    Input::SetButton("keyboard", "ATK", false);
    Input::Tap();
    Input::Sample();
    EXPECT_TRUE(Input::GetButtonUp("ATK"));
    EXPECT_TRUE(Input::GetScreenTap());
    InputFrame replay;
    replay.buttons["KI"] = true;
    // The injected frame replaces the live sources entirely for the next Sample. KI counts as
    // newly pressed because the sample before it had KI up.
    Input::InjectFrame(replay);
    Input::Sample();
    EXPECT_EQ(Input::current(), replay);
    EXPECT_TRUE(Input::GetButtonDown("KI"));
    Input::Sample(); // the injected frame covers one sample only
    EXPECT_FALSE(Input::GetButton("KI"));
    // The touch axis was never set back, so its 0.9 returns as soon as live input is read again.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.9f);
    // Input is static, so held values would carry over into later tests.
    Input::Reset();
}

// ---------------------------------------------------------------------------------------------
// Tweens

TEST(Easing, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::OutSine, Ease::OutCubic, Ease::OutQuart, Ease::OutQuint,
                   Ease::OutExpo, Ease::OutCirc, Ease::InQuad, Ease::InOutQuad, Ease::OutBack}) {
        EXPECT_NEAR(Evaluate(e, 0), 0, 1e-3) << static_cast<int>(e);
        EXPECT_NEAR(Evaluate(e, 1), 1, 1e-5) << static_cast<int>(e);
    }
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f); // overshoots
    // OutQuad is 1 - (1 - t)^2, so halfway it gives 1 - 0.25 = 0.75.
    EXPECT_NEAR(Evaluate(Ease::OutQuad, 0.5f), 0.75f, 1e-6);
}

class Tweening : public EngineTest {};

TEST_F(Tweening, MovesToTheTargetAfterTheDelayAndCompletesOnce) {
    Node* n = engine->CreateNode("N");
    int completed = 0;
    // A linear ease makes the position at a given step easy to compute; the delay is not part of
    // the 0.5 second duration.
    Tween t = Tweens::LocalMove(n, {30, 0, 0}, 0.5f).SetEase(Ease::Linear).SetDelay(0.2f).OnComplete([&] {
        ++completed;
    });
    Steps(6); // the delay
    EXPECT_NEAR(n->localPosition().x, 0, 1e-4);
    // 8 steps are 8/30 second, or 0.533 of the duration, and 0.533 * 30 = 16.
    Steps(8);
    EXPECT_NEAR(n->localPosition().x, 16, 1e-3);
    // That makes 18 steps after the delay, or 0.6 second. The extra time must neither overshoot 30
    // nor call OnComplete twice.
    Steps(10);
    EXPECT_FLOAT_EQ(n->localPosition().x, 30);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(Tweening, LoopsYoyoKillByTargetAndTimeScale) {
    Node* n = engine->CreateNode("N");
    float v = 0;
    int done = 0;
    // A loop of 0.1 second takes 3 steps. The second one runs backwards, so the tween ends at its
    // starting value, and OnComplete waits for both.
    Tweens::Value(n, 0, 1, 0.1f, [&](float x) { v = x; })
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([&] { ++done; });
    Steps(3);
    EXPECT_NEAR(v, 1, 1e-4);
    Steps(3);
    EXPECT_NEAR(v, 0, 1e-4);
    EXPECT_EQ(done, 1);

    float w = 0;
    // -1 repeats without end, so this tween stays active until it is killed.
    Tweens::Value(n, 0, 10, 1.0f, [&](float x) { w = x; }).SetLoops(-1);
    Tweens::Scale(n, {2, 2, 2}, 1.0f).SetUpdate(true);
    Time().timeScale = 0;
    // 15 steps are half of the 1 second duration in real time. A linear ease would bring the scale
    // to about 1.5, so exceeding it shows the default ease runs ahead at first.
    Steps(15);
    EXPECT_FLOAT_EQ(w, 0);              // game-time tween frozen
    EXPECT_GT(n->localScale().x, 1.5f); // unscaled tween ran
    Time().timeScale = 1;
    // Passing true completes the tweens before removing them, so both jump to their end values,
    // the endless one included. The count is 2 because the yoyo tween had already finished.
    EXPECT_EQ(Tweens::Kill(n, true), 2);
    EXPECT_FLOAT_EQ(w, 10);
    EXPECT_FLOAT_EQ(n->localScale().x, 2);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(Tweening, ATweenWhoseTargetDiedStopsQuietly) {
    Node* n = engine->CreateNode("N");
    bool completed = false;
    Tweens::Rotate(n, {0, 0, 90}, 0.3f).OnComplete([&] { completed = true; });
    Steps(2);
    Destroy(n);
    // 20 steps go well past the 0.3 second duration, so a tween that had outlived its node would
    // have completed by now.
    Steps(20);
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// ---------------------------------------------------------------------------------------------
// Pools

class Pools : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_events.clear();
        // A Holder on the root and another on the child, so the log shows whether a call reaches
        // the whole tree and in what order.
        Write("Effects/Hit", R"({"name": "Hit", "components": [{"type": "Holder"}],
                                 "children": [{"name": "Part", "components": [{"type": "Holder"}]}]})");
    }
};

TEST_F(Pools, SpawnReusesFreeInstancesAndNotifiesTheWholeTree) {
    SpawnPool* pool = SpawnPool::Create("Effect");
    EXPECT_EQ(SpawnPool::Get("Effect"), pool);
    EXPECT_EQ(SpawnPool::Get("Nope"), nullptr);
    ASSERT_TRUE(pool->Preload("Effects/Hit", 1));
    EXPECT_TRUE(g_events.empty()); // preloaded instances sleep until spawned
    int listened = 0;
    // Counts the trees handed out, not the components in them, and so ends at 3 for the three
    // spawns.
    pool->onSpawned = [&](Node*) { ++listened; };
    Node* a = pool->Spawn("Effects/Hit", {10, 20, 0}, {0, 0, 45});
    ASSERT_NE(a, nullptr);
    // Both Awake calls come before the first spawned call, so OnSpawned may rely on the whole tree
    // being awake.
    EXPECT_THAT(g_events, ElementsAre("Awake Hit", "Awake Part", "spawned Hit", "spawned Part"));
    EXPECT_EQ(a->parent(), pool->node());
    EXPECT_EQ(a->position(), (Vec3{10, 20, 0}));
    Node* other = engine->CreateNode("Elsewhere");
    // The first instance is still out, so this must be another one. The last argument puts it
    // under that node instead of the pool.
    Node* b = pool->Spawn("Effects/Hit", {}, {}, other);
    EXPECT_NE(a, b);
    EXPECT_EQ(b->parent(), other);
    EXPECT_EQ(pool->SpawnedCount(), 2);
    pool->Despawn(a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(pool->IsSpawned(a));
    // Drops the despawn messages so that the next check sees just what the reuse logs.
    g_events.clear();
    Node* c = pool->Spawn("Effects/Hit");
    EXPECT_EQ(c, a); // reused, not rebuilt: no second Awake
    EXPECT_THAT(g_events, ElementsAre("spawned Hit", "spawned Part"));
    EXPECT_EQ(listened, 3);
}

TEST_F(Pools, DelayedDespawnCountsGameTimeAndReturnsUnderThePool) {
    SpawnPool* pool = SpawnPool::Create("Effect");
    Node* holder = engine->CreateNode("Holder");
    Node* a = pool->Spawn("Effects/Hit", {}, {}, holder);
    // The timer is 0.5 second, which is 15 steps. The 30 steps at time scale 0 must not count, 14
    // at normal speed are one too few, and the next one triggers it.
    pool->Despawn(a, 0.5f);
    Time().timeScale = 0;
    Steps(30);
    EXPECT_TRUE(pool->IsSpawned(a));
    Time().timeScale = 1;
    Steps(14);
    EXPECT_TRUE(pool->IsSpawned(a));
    g_events.clear();
    Steps(1);
    EXPECT_FALSE(pool->IsSpawned(a));
    // It was spawned under Holder, so despawning has to move it back; otherwise it would go down
    // with Holder if that node were destroyed.
    EXPECT_EQ(a->parent(), pool->node());
    EXPECT_THAT(g_events, ElementsAre("despawned Hit", "despawned Part"));
    // A template that can't be found gives null and a log entry, so callers have to check the
    // result.
    EXPECT_EQ(pool->Spawn("Effects/Missing"), nullptr);
    EXPECT_THAT(logged.back(), HasSubstr("Missing"));
}

namespace {
// Destroys its own node while the tree is still being woken, before Instantiate can return it.
struct SelfRemover : Component {
    void Awake() override { DestroyImmediate(node()); }
};
SKY_REGISTER_COMPONENT(SelfRemover);
// Requests a scene change from inside Update. The flag is a pointer to the test's local variable,
// so it can still be read once this component is gone.
struct SceneSwitcher : Component {
    bool* ran = nullptr;
    void Update() override {
        // Asks for the load once. The line after it still uses a member, so the component has to
        // stay alive until Update returns.
        if (!*ran) engine().LoadScene(0);
        *ran = true;
    }
};
} // namespace

TEST_F(Templates, AnObjectThatRemovesItselfInAwakeIsReportedNotReturnedDangling) {
    Write("Dup",
          R"({"name": "Dup", "components": [{"type": "SelfRemover"}], "children": [{"name": "Kid"}]})");
    // The result has to be an error: a success would hand the caller a pointer to a node that no
    // longer exists. Its child Kid goes with it.
    auto r = Assets::Instantiate("Dup");
    EXPECT_FALSE(r);
    EXPECT_THAT(r.error(), HasSubstr("destroyed itself"));
    EXPECT_EQ(FindNode("Dup"), nullptr);
}

TEST_F(Templates, LoadSceneCalledDuringAFrameFinishesAtTheEndOfThatFrame) {
    Write("Scenes/Only", R"({"roots": [{"name": "Fresh"}]})");
    engine->SetBuildScenes({"Scenes/Only"});
    bool ran = false;
    Node* caller = engine->CreateNode("Caller");
    // Set before the first step, since Update dereferences the pointer without checking it.
    caller->AddComponent<SceneSwitcher>()->ran = &ran;
    Ref<Node> callerRef(caller);
    // A single step both runs Update and completes the switch, so the old node is gone and the new
    // root is there with no further frame.
    Steps(1);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(callerRef); // its scene was replaced, after its Update returned
    EXPECT_NE(FindNode("Fresh"), nullptr);
}
