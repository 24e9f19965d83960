// The fight on screens of every shape a phone or a monitor has: the canvas takes the screen's
// shape (no bars), the controls and gauges stand at its edges clear of a notch, each control is
// at least a thumb wide at the smallest size setting, and both fighters are whole in view. Set
// SKYCLASH_BATTLE_SHOTS to a folder to keep a picture of each shape.
#include <cstdlib>
#include <filesystem>

#include "backends/render/Offscreen.h"
#include "camera/BattleCamera.h"
#include "camera/CameraFraming.h"
#include "foundation/ControlsLayout.h"
#include "foundation/PlayerOptions.h"
#include "platform/Ads.h"
#include "platform/Backend.h"
#include "platform/Display.h"
#include "platform/OnScreenControls.h"
#include "platform/Prefs.h"
#include "platform/Renderer.h"
#include "tests/battle/BattleFixture.h"

namespace {

class WholeScreen : public BattleTest {
protected:
    void TearDown() override {
        BattleTest::TearDown();
        sky::Renderer::SetCanvas({sky::Renderer::kWidth, sky::Renderer::kHeight});
        sky::Display::SetSafeArea({});
        sky::Display::SetPointsPerUnit(1);
    }
    bool Whole(BaseCharacter* c) const {
        BattleCamera* cam = BattleCamera::I();
        const framing::WorldRect r = cam->CurrentView();
        framing::View v{{(r.left + r.right) / 2, (r.bottom + r.top) / 2}, (r.top - r.bottom) / 2};
        return framing::Fits({c->node()->position().xy(), cam->bodyHalf}, v, BattleCamera::ViewAspect(),
                             cam->GetSafeArea());
    }
};

TEST(CanvasShape, TheCanvasTakesTheScreensShapeWithinLimits) {
    struct Case {
        sky::Vec2 screen, canvas;
    } cases[] = {
        {{1920, 1080}, {1280, 720}}, // 16:9
        {{844, 390}, {1558, 720}},   // 19.5:9, a phone held sideways
        {{2400, 1080}, {1600, 720}}, // 20:9
        {{1024, 768}, {1280, 960}},  // 4:3: taller, not narrower
        {{3000, 900}, {1728, 720}},  // past 2.4:1 the rest is bars
        {{600, 800}, {1280, 960}},   // upright: as tall as 4:3 goes
        {{0, 0}, {1280, 720}},       // nothing known yet
    };
    for (const Case& c : cases) {
        sky::Vec2 got = sky::Renderer::CanvasFor(c.screen);
        EXPECT_EQ(got.x, c.canvas.x) << c.screen.x << "x" << c.screen.y;
        EXPECT_EQ(got.y, c.canvas.y) << c.screen.x << "x" << c.screen.y;
    }
}

TEST_F(WholeScreen, ControlsAndGaugesStandAtTheEdgesOfEveryShapeAndAreNeverUnderAThumb) {
    struct Case {
        const char* shot;
        sky::Vec2 screen;          // CSS pixels of a phone or a monitor held sideways
        sky::Display::Insets safe; // canvas units a notch takes
    } cases[] = {
        {"shape_16x9.png", {1280, 720}, {}},
        {"shape_19_5x9.png", {844, 390}, {60, 0, 20, 0}},
        {"shape_20x9.png", {800, 360}, {0, 60, 20, 0}},
        {"shape_4x3.png", {1024, 768}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        const sky::Vec2 canvas = sky::Renderer::CanvasFor(c.screen);
        sky::Renderer::SetCanvas(canvas);
        sky::Display::SetSafeArea(c.safe);
        sky::Display::SetPointsPerUnit(c.screen.y / canvas.y);
        Boot("mode=VERSUS,map=0");
        sky::Prefs::SetInt("TouchControls", 1);      // shown
        sky::Prefs::SetInt("TouchControlsSize", 50); // the smallest setting
        StepToBattle();
        sky::Ads::RecordConsent(true);
        ASSERT_GE(StepUntil("fightStart"), 0);
        StepFrames(20);
        const float W = canvas.x, H = canvas.y, thumb = sky::Display::ThumbUnits();
        const sky::Rect inside{c.safe.left, c.safe.bottom, W - c.safe.left - c.safe.right,
                               H - c.safe.bottom - c.safe.top};
        auto within = [&](sky::Rect r) {
            return r.x >= inside.x - 0.5f && r.y >= inside.y - 0.5f &&
                   r.x + r.w <= inside.x + inside.w + 0.5f && r.y + r.h <= inside.y + inside.h + 0.5f;
        };
        sky::Node* controls = InGameGUI::I()->controls;
        ASSERT_NE(controls, nullptr);
        float leftmostRight = W, rightmostLeft = 0;
        for (sky::Node* ch : controls->children()) {
            sky::Rect b = sky::FrameOf(ch).CanvasBounds();
            EXPECT_GE(std::min(b.w, b.h), thumb - 0.5f) << ch->name() << " is under a thumb";
            EXPECT_TRUE(within(b)) << ch->name() << " is under the notch or off the screen";
            if (ch->GetComponent<sky::OnScreenStick>())
                EXPECT_LT(b.x - inside.x, 200) << "the stick is far from the left edge";
            else
                rightmostLeft = std::max(rightmostLeft, b.x + b.w),
                leftmostRight = std::min(leftmostRight, b.x);
        }
        EXPECT_GT(rightmostLeft, inside.x + inside.w - 200) << "the buttons are far from the right edge";
        // The gauges at the top corners, the pause button a thumb wide.
        sky::Rect p1 = sky::FrameOf(InGameGUI::I()->p1Hud->node()).CanvasBounds();
        sky::Rect p2 = sky::FrameOf(InGameGUI::I()->p2Hud->node()).CanvasBounds();
        EXPECT_TRUE(within(p1));
        EXPECT_TRUE(within(p2));
        EXPECT_LT(p1.x - inside.x, 40);
        EXPECT_GT(p2.x + p2.w, inside.x + inside.w - 40);
        sky::Rect pause = sky::FrameOf(InGameGUI::I()->menuBtn).CanvasBounds();
        EXPECT_GE(std::min(pause.w, pause.h), thumb - 0.5f);
        EXPECT_TRUE(Whole(player()));
        EXPECT_TRUE(Whole(npc()));
        if (const char* dir = std::getenv("SKYCLASH_BATTLE_SHOTS")) {
            auto target = sky::OffscreenTarget::Create(static_cast<int>(W), static_cast<int>(H));
            ASSERT_NE(target, nullptr);
            sky::RenderScene(run->engine(), target->BeginFrame());
            EXPECT_TRUE(target->SavePng((std::filesystem::path(dir) / c.shot).string()));
        }
    }
}

} // namespace
