// The battle camera: framing that keeps both bodies in the free screen, zoom, the rig's speed
// limit, and the shakes.
#include <memory>

#include <gtest/gtest.h>

#include "camera/BattleCamera.h"
#include "camera/CameraFraming.h"
#include "camera/CameraShake.h"
#include "foundation/MapInfo.h"
#include "platform/Backend.h"
#include "platform/Camera.h"
#include "platform/Engine.h"

namespace {

constexpr float kAspect = 1280.0f / 720.0f;
// Half the width and half the height, so a body is 64 by 96 around its centre.
const sky::Vec2 kBody{32, 48};
// The battle stage and the battle HUD's free screen: panels above 82 %, the stick block in the lower
// left, the button block in the lower right.
const framing::Stage kStage{-1150, 1150, 820, -420};
// Edges are x0, y0, x1, y1 as fractions of the screen, with y counted upwards from the bottom. The
// blocked rectangles start at 0.07, a little above the bottom edge.
framing::SafeArea BattleHud() {
    framing::SafeArea a;
    a.area = {0.01f, 0, 0.99f, 0.82f};
    a.blocked = {{0, 0.07f, 0.26f, 0.44f}, {0.71f, 0.07f, 1, 0.5f}};
    return a;
}

// Takes the centres of the two bodies. The view's size is half its height; minSize is its floor,
// and the ceiling comes from the same stage and safe area, so a different HUD also changes how far
// the view may zoom out.
framing::View FrameBodies(sky::Vec2 a, sky::Vec2 b, float minSize, const framing::SafeArea& safe,
                          const framing::Stage& stage = kStage) {
    return framing::Frame({a, kBody}, {b, kBody}, minSize, framing::MaxSize(stage, kAspect, safe), kAspect,
                          stage, safe);
}

TEST(CameraFraming, TheFreeScreenIsTheColumnBetweenTheControlsAndTheBandsAboveThem) {
    const auto rects = BattleHud().FreeRects();
    // Asserted first because the checks below go by index, which also fixes the order of the
    // rectangles. They overlap, and the thin strips under the two blocks, below 0.07, are not
    // returned as free space.
    ASSERT_EQ(rects.size(), 3u);
    // The full-height column between the two blocks, the band over the stick, the band over both.
    EXPECT_FLOAT_EQ(rects[0].x0, 0.26f);
    EXPECT_FLOAT_EQ(rects[0].x1, 0.71f);
    EXPECT_FLOAT_EQ(rects[0].y0, 0);
    EXPECT_FLOAT_EQ(rects[1].x0, 0.01f);
    EXPECT_FLOAT_EQ(rects[1].x1, 0.71f);
    // The top of the stick block. The band over both blocks has to clear the higher button block,
    // hence 0.5 further down.
    EXPECT_FLOAT_EQ(rects[1].y0, 0.44f);
    EXPECT_FLOAT_EQ(rects[2].x1, 0.99f);
    EXPECT_FLOAT_EQ(rects[2].y0, 0.5f);
    for (const auto& r : rects)
        EXPECT_FLOAT_EQ(r.y1, 0.82f);
}

TEST(CameraFraming, BothBodiesStayWholeInTheSafeAreaWhereverTheFightersAre) {
    // Centres for a body near the floor and near the sky: g is -420 + 62 = -358, which puts the
    // feet at -406, 14 above the ground; top is 820 - 64 = 756, which puts the head at 804, 16
    // below the sky.
    const float g = kStage.ground + 62, top = kStage.sky - 64;
    struct Case {
        const char* name;
        sky::Vec2 a, b;
    } cases[] = {
        {"close on the ground", {-40, g}, {40, g}},
        {"close in the air", {-60, 100}, {30, 140}},
        {"the fight's start", {-260, g}, {260, g}},
        {"far apart horizontally", {-1000, g}, {1000, g}},
        {"far apart vertically", {0, g}, {0, top}},
        {"a vertical spread of 400", {-80, -100}, {80, 300}},
        {"diagonal", {-700, g}, {700, top}},
        {"opposite stage corners", {kStage.left + 30, g}, {kStage.right - 30, top}},
        {"opposite corners, the other way", {kStage.right - 30, g}, {kStage.left + 30, top}},
        {"one in a lower corner", {kStage.left + 30, g}, {kStage.left + 200, g}},
        {"one in an upper corner", {kStage.right - 30, top}, {kStage.right - 300, 300}},
    };
    const framing::SafeArea hud = BattleHud();
    const framing::SafeArea plain; // a decided fight: no controls, the panels gone too
    for (const framing::SafeArea* safe : {&hud, &plain})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // The floor for the framing is one of two sizes: fighters 80 apart on the ground give
            // 130, a vertical spread of 400 gives 175. Framing may widen that size but not go
            // below it.
            const float base = BattleCamera::BaseZoom(c.a, c.b, 180, 180 / kAspect);
            const framing::View v = FrameBodies(c.a, c.b, base, *safe);
            EXPECT_GE(v.size, base);
            EXPECT_TRUE(framing::Fits({c.a, kBody}, v, kAspect, *safe));
            EXPECT_TRUE(framing::Fits({c.b, kBody}, v, kAspect, *safe));
        }
}

TEST(CameraFraming, CloseFightersKeepTheCloseAndWideSizesAndTheirThresholds) {
    // Across, the limit is 180: a gap of 200 gives the wide size and 170 the close one. Upwards
    // the limit is 180 divided by the aspect, so the two heights below sit just either side of it.
    EXPECT_EQ(BattleCamera::BaseZoom({0, 0, 0}, {200, 0, 0}, 180, 180 / kAspect), 175);
    EXPECT_EQ(BattleCamera::BaseZoom({0, 0, 0}, {170, 0, 0}, 180, 180 / kAspect), 130);
    EXPECT_EQ(BattleCamera::BaseZoom({0, 0, 0}, {0, 102, 0}, 180, 180 / kAspect), 175); // 101.25 limit
    EXPECT_EQ(BattleCamera::BaseZoom({0, 0, 0}, {0, 101, 0}, 180, 180 / kAspect), 130);
    // With room to spare the framing stays at those sizes and centres the two in the free screen.
    const framing::SafeArea hud = BattleHud();
    const framing::View close = FrameBodies({-50, 0}, {50, 20}, 130, hud);
    EXPECT_FLOAT_EQ(close.size, 130);
    // The midpoint of -50 and 50. The column between the controls has its own middle at 0.485 of
    // the screen, but the view is not shifted to put the pair there.
    EXPECT_NEAR(close.centre.x, 0, 1e-3);
    const framing::View wide = FrameBodies({-100, 0}, {100, 0}, 175, hud);
    // At size 175 the view is about 622 wide and the column 0.45 of that, 280. The two bodies span
    // 200 + 64 = 264, so there is no need to zoom out further.
    EXPECT_FLOAT_EQ(wide.size, 175);
}

TEST(CameraFraming, ZoomsOutNoFurtherThanNeededAndNeverPastTheWholeStage) {
    const framing::SafeArea hud = BattleHud();
    // Starts at zero so that the first gap passes the growth check; from then on each size is held
    // against the one before.
    float last = 0;
    for (float gap : {400.0f, 800.0f, 1200.0f, 1600.0f, 2000.0f}) {
        const framing::View v = FrameBodies({-gap / 2, 0}, {gap / 2, 0}, 175, hud);
        EXPECT_GT(v.size, last) << gap; // continuous: a wider gap, a wider view
        last = v.size;
        // Above the wide size, two percent less would not do.
        if (v.size > 175) {
            // Keeps the centre and shrinks the view, for example from 510 to 500: at least one
            // body must then fall outside. At the floor of 175 this need not hold, since the view
            // may be roomier than the bodies require.
            EXPECT_FALSE(framing::Fits({{-gap / 2, 0}, kBody}, {v.centre, v.size / 1.02f}, kAspect, hud) &&
                         framing::Fits({{gap / 2, 0}, kBody}, {v.centre, v.size / 1.02f}, kAspect, hud))
                << gap;
        }
    }
    // The sizes rise with the gap, so the last is the largest and one check covers all five.
    EXPECT_LE(last, framing::MaxSize(kStage, kAspect, hud));
}

TEST(CameraFraming, TheUsableViewStaysInsideTheStageMargins) {
    const framing::SafeArea hud = BattleHud();
    // Close to the left wall and the floor: the free middle of the view stops at the margins.
    const framing::View v = FrameBodies({kStage.left + 40, kStage.ground + 62},
                                        {kStage.left + 120, kStage.ground + 62}, 130, hud);
    const framing::WorldRect e = framing::Extent(v, kAspect);
    const framing::ScreenRect col = hud.Column();
    // Measured at the column's left edge, not the screen's. At size 130 the view is about 462
    // wide, and the 0.26 of it beside the column, 120 units, may show what lies beyond the wall.
    EXPECT_GE(e.left + col.x0 * (e.right - e.left), kStage.left - 20 - 1e-2f);
    // The free screen reaches down to the bottom edge, so here the view's own edge is held to the
    // margin of 60: no lower than -480.
    EXPECT_GE(e.bottom, kStage.ground - 60 - 1e-2f);
    // High up: the top of the free screen stays at most 20 above the sky.
    const framing::View h = FrameBodies({0, kStage.sky - 64}, {60, kStage.sky - 64}, 130, hud);
    const framing::WorldRect eh = framing::Extent(h, kAspect);
    // 0.82 is the top of the free screen in BattleHud, so the two must change together.
    EXPECT_LE(eh.bottom + 0.82f * (eh.top - eh.bottom), kStage.sky + 20 + 1e-2f);
}

TEST(CameraFraming, WhileTheRigTravelsTheZoomCoversTheBodiesFromWhereItIs) {
    const framing::SafeArea plain;
    const framing::Body a{{0, 0}, kBody}, b{{100, 0}, kBody};
    EXPECT_FLOAT_EQ(framing::SizeToFitAt({50, 0}, a, b, 130, 2000, kAspect, plain), 130);
    // From -300 the far edge of b, at 100 + 32 = 132, is 432 away. That takes a half-width of at
    // least 432, a size of at least 243, well under the cap of 2000.
    const float lagging = framing::SizeToFitAt({-300, 0}, a, b, 130, 2000, kAspect, plain);
    EXPECT_GT(lagging, 130);
    EXPECT_TRUE(framing::Fits(b, {{-300, 0}, lagging}, kAspect, plain));
}

// A minimal scene: a wide stage, a rig that carries the battle camera, and bare nodes in place of
// the fighters. The shake sits on the child camera, so it can offset the picture locally while the
// rig follows the fighters.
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
        cam = rig->AddComponent<BattleCamera>();
        sky::Node* camera = rig->CreateChild("Main Camera");
        // Already the close size that two fighters at the same spot ask for, so the tests start
        // from a settled zoom.
        camera->AddComponent<sky::Camera>()->orthographicSize = 130;
        shake = camera->AddComponent<CameraShake>();
        p1 = engine->CreateNode("Player");
        p2 = engine->CreateNode("NPC");
        cam->SetP(p1, p2);
        engine->Step(1.0f / 30); // the first framing after setup snaps into place
    }
    std::unique_ptr<sky::Engine> engine;
    // Made through the engine and not deleted here, so these pointers are to be used only while
    // the engine lives.
    sky::Node *rig = nullptr, *p1 = nullptr, *p2 = nullptr;
    BattleCamera* cam = nullptr;
    CameraShake* shake = nullptr;
};

TEST_F(CameraSceneTest, ZoomEasesAtSevenTimesFrameTimeAndTheRigMovesAtMostTenUnitsAFrame) {
    const float dt = 1.0f / 30;
    EXPECT_FLOAT_EQ(cam->mainCamera->orthographicSize, 130);
    // A gap of 200 is over the limit of 180, so the target becomes the wide size, and the midpoint
    // moves to 100.
    p2->setPosition({200, 0, 0});
    engine->Step(dt);
    EXPECT_EQ(cam->targetOrthographicSize, 175);
    // One step closes 7/30 of the gap: 45 * 7 / 30 = 10.5, so the size goes from 130 to 140.5.
    // Each later step is smaller, as it is a share of what remains.
    EXPECT_NEAR(cam->mainCamera->orthographicSize, 130 + 45 * dt * 7, 1e-3);
    EXPECT_NEAR(rig->position().x, 10, 1e-4); // target is 100 away
    // Far more than needed: the rig covers 100 units in 10 frames, and the zoom gap shrinks to
    // about 0.77 of itself each frame.
    for (int i = 0; i < 200; ++i)
        engine->Step(dt);
    EXPECT_NEAR(cam->mainCamera->orthographicSize, 175, 0.01);
    EXPECT_NEAR(rig->position().x, 100, 1e-3);

    p2->setPosition({170, 0, 0});
    const float before = cam->mainCamera->orthographicSize;
    engine->Step(dt);
    EXPECT_EQ(cam->targetOrthographicSize, 130);
    // The same easing in the other direction: from about 175 the first step takes off 10.5.
    EXPECT_NEAR(cam->mainCamera->orthographicSize, before + (130 - before) * dt * 7, 1e-3);
}

// Framing both would centre on 180 and need at least the wide size, so a rig at 400 with a target
// of 130 shows that the other fighter is ignored.
TEST_F(CameraSceneTest, ShowOneFighterFramesItAlone) {
    p1->setPosition({-40, 0, 0});
    p2->setPosition({400, 0, 0});
    cam->ShowP2();
    // At 10 units a frame the rig needs 40 frames to reach 400, and the way back to -40 below
    // takes 44.
    for (int i = 0; i < 100; ++i)
        engine->Step(1.0f / 30);
    EXPECT_NEAR(rig->position().x, 400, 1e-3);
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
    // Called one frame into the 0.3 s shake, so the shorter and weaker values must overwrite a
    // shake that is still running, not wait for it or add to it.
    cam->ShakeShort();
    EXPECT_FLOAT_EQ(shake->shakeDuration, 0.15f);
    EXPECT_FLOAT_EQ(shake->shakeAmount, 0.35f);

    engine->Step(1.0f / 30);
    // Taken in the middle of the shake. With time stopped, both this offset and the time left must
    // stay exactly the same, with no fresh jitter.
    const sky::Vec3 pos = shake->node()->localPosition();
    const float left = shake->shakeDuration;
    sky::Time().timeScale = 0;
    for (int i = 0; i < 5; ++i)
        engine->Step(1.0f / 30);
    sky::Time().timeScale = 1;
    EXPECT_EQ(shake->shakeDuration, left);
    EXPECT_EQ(shake->node()->localPosition(), pos);

    // Ten frames are 0.33 s, more than the whole 0.15 s of the short shake.
    for (int i = 0; i < 10; ++i)
        engine->Step(1.0f / 30);
    // The time left stops at exactly zero, not a little below, and the camera returns to its
    // resting place and angle with no leftover offset.
    EXPECT_EQ(shake->shakeDuration, 0);
    EXPECT_EQ(shake->node()->localPosition(), shake->originalPos);
    EXPECT_EQ(shake->node()->localEulerAngles(), (sky::Vec3{0, 0, 0}));
}

} // namespace
