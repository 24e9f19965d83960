// The battle camera: framing targets, zoom, the rig's speed limit, and the shakes.
#include <memory>

#include <gtest/gtest.h>

#include "camera/CameraFxHandle.h"
#include "camera/CameraShake.h"
#include "foundation/MapInfo.h"
#include "platform/Backend.h"
#include "platform/Camera.h"
#include "platform/Engine.h"

namespace {

// Checks the framing arithmetic on its own first, through a static call that takes positions, view
// size and stage limits and returns a target and a zoom, and then the running camera. The scene
// tests build a rig with the camera and its shake on a child node, move the fighters, step the
// engine and read back the rig, the zoom and the shake. Zoom and rig approach their targets over
// several frames, so a test either checks a single step or runs enough steps to settle.
constexpr float kAspect = 1280.0f / 720.0f;
// The order is left, right, sky, ground. The stage is large enough that none of its limits touches
// the view in the tests that use it.
const CameraFxHandle::Bounds kWide{-1000, 1000, 1000, -1000};

CameraFxHandle::Framing Frame(sky::Vec3 a, sky::Vec3 b, sky::Vec3 rig = {0, 0, -30}, float size = 130,
                              const CameraFxHandle::Bounds& bounds = kWide) {
    return CameraFxHandle::ComputeFraming(a, b, rig, size, kAspect, bounds, 180, 180 / kAspect);
}

TEST(CameraFraming, ZoomsOutWhenTheFightersSpreadAndBackInWhenTheyClose) {
    EXPECT_EQ(Frame({0, 0, 0}, {200, 0, 0}).zoom, 175);
    EXPECT_EQ(Frame({0, 0, 0}, {170, 0, 0}).zoom, 130);
    EXPECT_EQ(Frame({0, 0, 0}, {0, 102, 0}).zoom, 175); // vertical limit is 180 * 720 / 1280 = 101.25
    EXPECT_EQ(Frame({0, 0, 0}, {0, 101, 0}).zoom, 130);
}

TEST(CameraFraming, CentresBetweenFightersInViewAndPinsTheNearOneWhenTheOtherIsOutside) {
    auto inView = Frame({-50, 10, 0}, {50, 30, 0});
    EXPECT_FLOAT_EQ(inView.target.x, 0);
    EXPECT_FLOAT_EQ(inView.target.y, 20);
    EXPECT_FLOAT_EQ(inView.target.z, -30);

    // Half the view's width is 130 * 16 / 9, about 231.1, so a fighter 300 away is outside it.
    // That spread also asks for zoom 175, yet the pin uses the current size of 130: the target is
    // 231.1 - 5 = 226.1.
    const float hw = 130 * kAspect;
    auto right = Frame({0, 0, 0}, {300, 0, 0}); // beyond the right edge of a view centred on 0
    EXPECT_FLOAT_EQ(right.target.x - hw, -5);   // the player 5 units inside the left edge
    auto left = Frame({0, 0, 0}, {-300, 0, 0});
    EXPECT_FLOAT_EQ(left.target.x + hw, 5);

    auto above = Frame({0, 0, 0}, {0, 200, 0});
    // The opponent is above the view: the player ends up 20 units inside the bottom edge.
    EXPECT_FLOAT_EQ(above.target.y, 110);
}

TEST(CameraFraming, KeepsTheViewInsideTheStageAndTheSkyAndRightLimitsWin) {
    const CameraFxHandle::Bounds narrow{-100, 100, 100, 0};
    // The view is about 462 wide and 260 high, too big for this stage, so opposite limits can't
    // both hold. The target lands at x = 120 - 231.1 = -111.1 and y = 120 - 130 = -10.
    auto f = Frame({0, 50, 0}, {10, 50, 0}, {0, 0, -30}, 130, narrow);
    const float hw = 130 * kAspect;
    EXPECT_FLOAT_EQ(f.target.x + hw, 120);  // right edge rests at right + 20
    EXPECT_FLOAT_EQ(f.target.y + 130, 120); // top edge at sky + 20

    const CameraFxHandle::Bounds tall{-1000, 1000, 1000, 0};
    // Centred on the fighters at y = 0, the bottom edge would be at -130; the ground limit lifts
    // the target to 70.
    auto low = Frame({0, 0, 0}, {10, 0, 0}, {0, 0, -30}, 130, tall);
    EXPECT_FLOAT_EQ(low.target.y - 130, -60); // bottom edge at ground - 60
}

class CameraSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        sky::EngineConfig cfg;
        engine = std::make_unique<sky::Engine>(cfg);
        sky::Node* map = engine->CreateNode("Map");
        map->tag = "MAP";
        auto* info = map->AddComponent<MapInfo>();
        info->left = -1000;
        info->right = 1000;
        info->sky = 1000;
        info->ground = -1000;
        rig = engine->CreateNode("CameraRig");
        rig->setPosition({0, 0, -30});
        cam = rig->AddComponent<CameraFxHandle>();
        sky::Node* camera = rig->CreateChild("Main Camera");
        camera->AddComponent<sky::Camera>()->orthographicSize = 130;
        shake = camera->AddComponent<CameraShake>();
        p1 = engine->CreateNode("Player");
        p2 = engine->CreateNode("NPC");
        cam->SetP(p1, p2);
    }
    std::unique_ptr<sky::Engine> engine;
    sky::Node *rig = nullptr, *p1 = nullptr, *p2 = nullptr;
    CameraFxHandle* cam = nullptr;
    CameraShake* shake = nullptr;
};

TEST_F(CameraSceneTest, ZoomEasesAtSevenTimesFrameTimeAndTheRigMovesAtMostTenUnitsAFrame) {
    const float dt = 1.0f / 30;
    p2->setPosition({200, 0, 0});
    engine->Step(dt);
    EXPECT_EQ(cam->targetOrthographicSize, 175);
    // One step covers 7/30 of the gap: 45 * 0.2333 = 10.5, giving 140.5.
    EXPECT_NEAR(cam->mainCamera->orthographicSize, 130 + 45 * dt * 7, 1e-3);
    EXPECT_NEAR(rig->position().x, 10, 1e-4); // target is 100 away
    // The rig needs ten steps for its 100 units. The zoom only approaches 175, its gap shrinking
    // to 23/30 per step, hence the tolerance.
    for (int i = 0; i < 200; ++i)
        engine->Step(dt);
    EXPECT_NEAR(cam->mainCamera->orthographicSize, 175, 0.01);
    EXPECT_NEAR(rig->position().x, 100, 1e-3);

    p2->setPosition({170, 0, 0});
    const float before = cam->mainCamera->orthographicSize;
    engine->Step(dt);
    EXPECT_EQ(cam->targetOrthographicSize, 130);
    EXPECT_NEAR(cam->mainCamera->orthographicSize, before + (130 - before) * dt * 7, 1e-3);
}

TEST_F(CameraSceneTest, ShowOneFighterFramesItAlone) {
    p1->setPosition({-40, 0, 0});
    p2->setPosition({400, 0, 0});
    cam->ShowP2();
    // From 0 to 400 takes 40 steps at 10 units each, and the way back to -40 takes 44, so 100
    // steps settle either move.
    for (int i = 0; i < 100; ++i)
        engine->Step(1.0f / 30);
    EXPECT_NEAR(rig->position().x, 400, 1e-3);
    // The fighters are 440 apart, which would call for 175; 130 shows that the hidden one doesn't
    // count towards the zoom.
    EXPECT_EQ(cam->targetOrthographicSize, 130);
    cam->ShowP1();
    for (int i = 0; i < 100; ++i)
        engine->Step(1.0f / 30);
    EXPECT_NEAR(rig->position().x, -40, 1e-3);
    cam->ResetShow();
    EXPECT_FALSE(cam->showOnlyP1 || cam->showOnlyP2);
}

TEST_F(CameraSceneTest, AShortShakeReplacesAFullOneAndAPauseFreezesIt) {
    cam->ShakeNormal();
    EXPECT_FLOAT_EQ(shake->shakeDuration, 0.3f);
    EXPECT_FLOAT_EQ(shake->shakeAmount, 0.7f);
    engine->Step(1.0f / 30);
    cam->ShakeShort();
    // The short shake overwrites the 0.267 seconds still left; it neither adds to them nor keeps
    // the longer time.
    EXPECT_FLOAT_EQ(shake->shakeDuration, 0.15f);
    EXPECT_FLOAT_EQ(shake->shakeAmount, 0.35f);

    engine->Step(1.0f / 30);
    const sky::Vec3 pos = shake->node()->localPosition();
    const float left = shake->shakeDuration;
    // The time scale is global, so it goes back to 1 before the checks.
    sky::Time().timeScale = 0;
    for (int i = 0; i < 5; ++i)
        engine->Step(1.0f / 30);
    sky::Time().timeScale = 1;
    EXPECT_EQ(shake->shakeDuration, left);
    EXPECT_EQ(shake->node()->localPosition(), pos);

    // About 0.117 seconds remain, and ten steps make 0.333, enough for the shake to run out and
    // put the camera back.
    for (int i = 0; i < 10; ++i)
        engine->Step(1.0f / 30);
    EXPECT_EQ(shake->shakeDuration, 0);
    EXPECT_EQ(shake->node()->localPosition(), shake->originalPos);
    EXPECT_EQ(shake->node()->localEulerAngles(), (sky::Vec3{0, 0, 0}));
}

} // namespace
