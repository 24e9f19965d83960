// The energy blast on its own: it flies along its right axis at its speed in game time, and goes
// back to the pool it came from once its lifetime is over or once it is struck, wherever it was
// placed (the fights place blasts under the pool; the training room's dummy may not).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Engine.h"
#include "platform/Pool.h"
#include "skills/KiBlast.h"
#include "tests/platform/UiFixture.h"

namespace {

class KiBlastTest : public uitest::UiTest {
protected:
    void SetUp() override {
        uitest::UiTest::SetUp();
        std::filesystem::create_directories(dir / "Skills");
        std::ofstream(dir / "Skills" / "Blast.json")
            << R"({"name": "Blast", "components": [{"type": "KiBlast", "moveSpeed": 60, "lifeTime": 0.5}]})";
        pool = sky::SpawnPool::Create("Blasts");
        holder = engine->CreateNode("Holder");
    }
    sky::SpawnPool* pool = nullptr;
    sky::Node* holder = nullptr;
};

TEST_F(KiBlastTest, FliesAtItsSpeedAndGoesBackAfterItsLifetime) {
    sky::Node* blast = pool->Spawn("Skills/Blast", {10, 5, 0}, {0, 180, 0}, holder); // facing left
    ASSERT_NE(blast, nullptr);
    Steps(1); // Start
    const float x = blast->position().x;
    Steps(12);
    EXPECT_NEAR(blast->position().x, x - 60 * 12 / 30.0f, 1e-2f);
    EXPECT_NEAR(blast->position().y, 5, 1e-4f);
    EXPECT_TRUE(pool->IsSpawned(blast));
    Steps(3);
    EXPECT_FALSE(pool->IsSpawned(blast));
    EXPECT_EQ(blast->parent(), pool->node());
}

TEST_F(KiBlastTest, AStruckBlastGoesBackAtOnce) {
    sky::Node* blast = pool->Spawn("Skills/Blast", {}, {}, holder);
    ASSERT_NE(blast, nullptr);
    Steps(2);
    blast->GetComponent<KiBlast>()->GetDestroy();
    EXPECT_FALSE(pool->IsSpawned(blast));
    // Taken again for the next blast, with a fresh lifetime.
    ASSERT_EQ(pool->Spawn("Skills/Blast", {}, {}, holder), blast);
    Steps(14);
    EXPECT_TRUE(pool->IsSpawned(blast));
}

} // namespace
