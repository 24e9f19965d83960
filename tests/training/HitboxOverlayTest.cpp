// What the hit-box drawing calls each collider: a body, an attack (armed or connected), a skill.
#include <gtest/gtest.h>

#include "fighter/CheckAtkCollider.h"
#include "platform/Engine.h"
#include "skills/HitboxArea.h"
#include "skills/KiBlast.h"
#include "training/HitboxOverlay.h"

// Builds one node per case in an engine and asks Classify what kind it is. The attack node is
// asked twice, because its answer depends on isChecked at the moment of the call. The box under
// the blast has no component of its own, so its kind has to come from its parent.
TEST(HitboxOverlay, EachColliderIsDrawnAsWhatItIs) {
    sky::EngineConfig cfg;
    sky::Engine engine(cfg);
    sky::Node* body = engine.CreateNode("BODY");
    body->AddComponent<HitboxArea>();
    sky::Node* atk = engine.CreateNode("ATK_COLLIDER");
    auto* check = atk->AddComponent<CheckAtkCollider>();
    sky::Node* blast = engine.CreateNode("KiBlast");
    blast->AddComponent<KiBlast>();
    sky::Node* blastBox = blast->CreateChild("Box");
    sky::Node* wall = engine.CreateNode("Wall");

    using K = HitboxOverlay::Kind;
    EXPECT_EQ(HitboxOverlay::Classify(body), K::Body);
    EXPECT_EQ(HitboxOverlay::Classify(atk), K::Attack);
    // The flag is changed on the same node, so the second answer can differ only if Classify reads
    // it afresh.
    check->isChecked = true; // it has connected
    EXPECT_EQ(HitboxOverlay::Classify(atk), K::AttackConnected);
    EXPECT_EQ(HitboxOverlay::Classify(blast), K::Skill);
    EXPECT_EQ(HitboxOverlay::Classify(blastBox), K::Skill) << "a collider below a skill is the skill's";
    EXPECT_EQ(HitboxOverlay::Classify(wall), K::Other);
    EXPECT_EQ(HitboxOverlay::Classify(nullptr), K::Other);
    EXPECT_NE(HitboxOverlay::ColorOf(K::Body), HitboxOverlay::ColorOf(K::Attack));
}
