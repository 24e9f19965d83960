// The effects that run by themselves once placed: they follow scaled game time (so a paused fight
// freezes them), and a pooled one goes back to its pool after its lifetime.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/AutoDestroyFX.h"
#include "effects/AutoMoveFX.h"
#include "effects/Parallax.h"
#include "effects/Rotate.h"
#include "effects/ScrollTexture.h"
#include "platform/Engine.h"
#include "platform/Pool.h"
#include "platform/SpriteRenderer.h"
#include "tests/platform/EngineFixture.h"

namespace {

class SelfRunningEffects : public skytest::EngineTest {};

// One second of game time, then one second paused: each effect moved by its rate and then held.
TEST_F(SelfRunningEffects, FollowGameTimeAndHoldWhilePaused) {
    sky::Node* debris = engine->CreateNode("Debris");
    auto* move = debris->AddComponent<AutoMoveFX>();
    move->moveDirection = {1, 0.5f, 0};
    move->speed = 3;

    sky::Node* prop = engine->CreateNode("Prop");
    prop->setLocalEulerAngles({0, 20, 0});
    prop->AddComponent<Rotate>();

    sky::Node* clouds = engine->CreateNode("Clouds");
    auto* cloudSprite = clouds->AddComponent<sky::SpriteRenderer>();
    clouds->AddComponent<ScrollTexture>()->scrollSpeed = 0.25f;

    sky::Node* layer = engine->CreateNode("Layer");
    auto* layerSprite = layer->AddComponent<sky::SpriteRenderer>();
    layer->AddComponent<Parallax>()->speed = -0.5f;

    Steps(1); // Start: the spin begins where the prop was turned to
    const double start = sky::Time().time;
    const sky::Vec3 from = debris->position();
    Steps(30);
    const float t = static_cast<float>(sky::Time().time - start);
    ASSERT_NEAR(t, 1.0f, 1e-3f);

    EXPECT_NEAR(debris->position().x - from.x, 3 * t, 1e-3f);
    EXPECT_NEAR(debris->position().y - from.y, 1.5f * t, 1e-3f);
    EXPECT_NEAR(prop->localEulerAngles().y, std::fmod(20 + 100 * (t + 1.0f / 30), 360.0f), 0.5f);
    EXPECT_NEAR(cloudSprite->textureOffset.x, 0.25f * sky::Time().time, 1e-3f);
    EXPECT_NEAR(layerSprite->textureOffset.x, -0.5f * sky::Time().time, 1e-3f);

    const sky::Vec3 held = debris->position();
    const float heldAngle = prop->localEulerAngles().y;
    const float heldCloud = cloudSprite->textureOffset.x;
    sky::Time().timeScale = 0;
    Steps(30);
    sky::Time().timeScale = 1;
    EXPECT_EQ(debris->position(), held);
    EXPECT_NEAR(prop->localEulerAngles().y, heldAngle, 1e-3f);
    EXPECT_FLOAT_EQ(cloudSprite->textureOffset.x, heldCloud);
}

// A spark taken from a pool returns after its lifetime, wherever it was spawned, and is taken
// again (not rebuilt) for the next hit; one outside any pool is left alone.
TEST_F(SelfRunningEffects, APooledSparkGoesBackAfterItsLifetime) {
    Write("Effects/Spark",
          R"({"name": "Spark", "components": [{"type": "AutoDestroyFX", "lifeTime": 0.5}]})");
    sky::SpawnPool* pool = sky::SpawnPool::Create("Sparks");
    sky::Node* fighter = engine->CreateNode("Fighter");
    sky::Node* spark = pool->Spawn("Effects/Spark", {}, {}, fighter);
    ASSERT_NE(spark, nullptr);
    Steps(14);
    EXPECT_TRUE(pool->IsSpawned(spark));
    Steps(2);
    EXPECT_FALSE(pool->IsSpawned(spark));
    EXPECT_EQ(spark->parent(), pool->node());
    EXPECT_EQ(pool->Spawn("Effects/Spark"), spark);

    sky::Node* loose = engine->CreateNode("Loose");
    auto* fx = loose->AddComponent<AutoDestroyFX>();
    fx->lifeTime = 0.1f;
    fx->OnSpawned(); // no pool owns it: nothing to return to
    Steps(10);
    EXPECT_TRUE(loose->activeSelf());
}

} // namespace
