// The singleton bases, the persistent-object rules and the scene-tree search.
#include "FoundationFixture.h"
#include "foundation/CachedComponent.h"
#include "foundation/ExtensionMethods.h"
#include "foundation/GlobalData.h"
#include "foundation/PersistentObject.h"
#include "foundation/SingletonMono.h"

namespace fixture {
// Small fixture types give the singleton and component bases something concrete to instantiate,
// and the tests follow their lifetimes, mostly on a running engine. SingletonMono finds or creates
// its instance when asked, ManualSingletonMono reports one that somebody added to a node, and
// Singleton is a plain object without a node. The remaining tests check which nodes survive
// duplicates and a scene load, and in what order a named descendant is found.
class AudioManager : public SingletonMono<AudioManager> {};
class Picked : public SingletonMono<Picked> {};
class Manual : public ManualSingletonMono<Manual> {};
struct Plain : Singleton<Plain> {
    int value = 0;
};
class Cached : public CachedComponent {};
} // namespace fixture

namespace {

TEST_F(FoundationTest, IsInstanceValidNeverCreatesAndICreatesANamedNode) {
    StartEngine();
    EXPECT_FALSE(fixture::AudioManager::IsInstanceValid());
    EXPECT_EQ(sky::FindNode("[@AudioManager]"), nullptr);
    fixture::AudioManager* a = fixture::AudioManager::I();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->node()->name(), "[@AudioManager]");
    EXPECT_TRUE(fixture::AudioManager::IsInstanceValid());
    EXPECT_EQ(fixture::AudioManager::I(), a);

    // Destroyed: no longer valid, and I() makes a fresh one.
    sky::Destroy(a->node());
    Step();
    EXPECT_FALSE(fixture::AudioManager::IsInstanceValid());
    EXPECT_NE(fixture::AudioManager::I(), nullptr);
}

TEST_F(FoundationTest, IFindsAnExistingComponentBeforeCreatingOne) {
    StartEngine();
    sky::Node* n = engine->CreateNode("Holder");
    // The node is not called [@Picked], so I() has to find the instance by its component type and
    // not by the node name.
    auto* existing = n->AddComponent<fixture::Picked>();
    EXPECT_EQ(fixture::Picked::I(), existing);
}

TEST_F(FoundationTest, ManualSingletonKeepsTheFirstInstanceUntilItIsDestroyed) {
    StartEngine();
    EXPECT_EQ(fixture::Manual::I(), nullptr);
    auto* first = engine->CreateNode("A")->AddComponent<fixture::Manual>();
    auto* second = engine->CreateNode("B")->AddComponent<fixture::Manual>();
    EXPECT_EQ(fixture::Manual::I(), first);
    // Destroying the later instance must leave the first one registered; the registration empties
    // when the first itself goes.
    sky::Destroy(second->node());
    Step();
    EXPECT_EQ(fixture::Manual::I(), first);
    sky::Destroy(first->node());
    Step();
    EXPECT_EQ(fixture::Manual::I(), nullptr);
}

TEST(Singleton, IsOneInstanceForTheWholeRun) {
    fixture::Plain::I().value = 7;
    EXPECT_EQ(fixture::Plain::I().value, 7);
    EXPECT_EQ(&fixture::Plain::I(), &fixture::Plain::I());
}

TEST_F(FoundationTest, GlobalDataKeepsTheNewestCopyExceptForTheEventSystem) {
    StartEngine();
    // Hands back a Ref instead of the raw pointer, because a Ref to a destroyed node tests as
    // false and can still be checked afterwards.
    auto make = [&](const char* name) {
        sky::Node* n = engine->CreateNode(name);
        sky::Ref<sky::Node> ref(n); // taken first: the node may be gone once its GlobalData wakes
        n->AddComponent<GlobalData>();
        return ref;
    };
    auto first = make("Persistent");
    auto second = make("Persistent");
    EXPECT_FALSE(first) << "the older copy is destroyed at once";
    ASSERT_TRUE(second);
    EXPECT_EQ(GlobalData::cache()["Persistent"].get(), second.get());

    // For this name the rule is reversed: the node already in the cache stays and the new one
    // goes.
    auto sys1 = make("!EventSystem");
    auto sys2 = make("!EventSystem");
    EXPECT_TRUE(sys1);
    EXPECT_FALSE(sys2) << "the newcomer dispatcher is destroyed";
    EXPECT_EQ(GlobalData::cache()["!EventSystem"].get(), sys1.get());

    // Both survivors outlive a scene change.
    ASSERT_TRUE(engine->LoadScene(1));
    EXPECT_TRUE(second);
    EXPECT_TRUE(sys1);
}

TEST_F(FoundationTest, PersistentObjectSurvivesASceneChangeAfterItsFirstFrame) {
    StartEngine();
    sky::Node* n = engine->CreateNode("Keep");
    n->AddComponent<PersistentObject>();
    sky::Ref<sky::Node> keep(n), drop(engine->CreateNode("Drop"));
    // The component gets one frame before the scene is replaced. Drop has no such component and
    // shows that the load really destroys ordinary nodes.
    Step();
    ASSERT_TRUE(engine->LoadScene(1));
    EXPECT_TRUE(keep);
    EXPECT_FALSE(drop);
}

TEST_F(FoundationTest, FindDeepChildSearchesEachChildsSubtreeBeforeTheNextChild) {
    StartEngine();
    sky::Node* root = engine->CreateNode("ATK_COLLIDER"); // the parent itself is never a match
    sky::Node* a = root->CreateChild("A");
    sky::Node* deep = a->CreateChild("A1")->CreateChild("ATK_COLLIDER");
    sky::Node* b = root->CreateChild("B");
    b->CreateChild("ATK_COLLIDER");
    // The match under A lies three levels down and the one under B two, yet A's wins because its
    // whole subtree is searched before B is looked into.
    EXPECT_EQ(ExtensionMethods::FindDeepChild(root, "ATK_COLLIDER"), deep);
    EXPECT_EQ(ExtensionMethods::FindDeepChild(root, "B"), b);
    // Names are compared with regard to case.
    EXPECT_EQ(ExtensionMethods::FindDeepChild(root, "atk_collider"), nullptr);
    EXPECT_EQ(ExtensionMethods::FindDeepChild(deep, "A"), nullptr);
    EXPECT_EQ(ExtensionMethods::FindDeepChild(nullptr, "A"), nullptr);
}

TEST_F(FoundationTest, CachedComponentKeepsItsOwnTransform) {
    StartEngine();
    sky::Node* n = engine->CreateNode("Dialog");
    auto* c = n->AddComponent<fixture::Cached>();
    EXPECT_EQ(c->transform_(), n);
    EXPECT_EQ(c->transform_(), n);
}

} // namespace
