// The controls layout editor: a control dragged by a finger (or the mouse) lands where it was let
// go and is saved there, the size buttons change the control last touched, the opacity buttons
// all of them, within their limits; RESET brings back the game's layout; the editor's controls
// never fire the fight's buttons.
#include "screens/ControlsLayoutView.h"
#include "foundation/ControlsLayout.h"
#include "foundation/PlayerOptions.h"
#include "platform/Input.h"
#include "tests/screens/MenuScreensFixture.h"

namespace {

class ControlsLayoutViewTest : public screenstest::MenuScreensTest {
protected:
    static sky::Vec2 Centre(sky::Node* n) { return sky::FrameOf(n).CanvasBounds().center(); }
    void Drag(sky::Node* n, sky::Vec2 by) {
        sky::Vec2 from = Centre(n);
        InFrame([&] { sky::UI::PointerDown(3, from); });
        InFrame([&] { sky::UI::PointerMove(3, from + by * 0.5f); });
        InFrame([&] { sky::UI::PointerMove(3, from + by); });
        InFrame([&] { sky::UI::PointerUp(3, from + by); });
    }
};

TEST_F(ControlsLayoutViewTest, DraggedResizedAndFadedControlsAreSavedAndResetBringsTheLayoutBack) {
    vm->node()->AddComponent<sky::Canvas>(); // as the menu scene has it: presses reach the views by raycast
    auto* v = Show<ControlsLayoutView>(ViewIndex::ControlsLayoutView);
    ASSERT_NE(v, nullptr);
    sky::Node* atk = v->ControlNamed("ATK");
    ASSERT_NE(atk, nullptr);
    ASSERT_NE(v->ControlNamed("Stick"), nullptr);
    const sky::Vec2 before = Centre(atk);

    Drag(atk, {-250, 120});
    EXPECT_EQ(v->selected(), atk);
    EXPECT_NEAR(Centre(atk).x, before.x - 250, 1);
    EXPECT_NEAR(Centre(atk).y, before.y + 120, 1);
    EXPECT_FALSE(sky::Input::GetButton("ATK")) << "the editor's control fired the fight's button";
    auto stored = ControlsLayout::Load();
    ASSERT_EQ(stored.count("ATK"), 1u);
    EXPECT_EQ(stored.size(), 1u) << "only what was moved is stored";

    // A drag past the screen's edge stops at the edge.
    Drag(atk, {4000, 0});
    sky::Rect b = sky::FrameOf(atk).CanvasBounds();
    EXPECT_LE(b.x + b.w, sky::Renderer::Width() + 0.5f);

    const float side = sky::FrameOf(atk).CanvasBounds().w;
    ASSERT_TRUE(Tap(v->node(), "Bar/BtnBigger"));
    ASSERT_TRUE(Tap(v->node(), "Bar/BtnBigger"));
    Steps(1);
    EXPECT_FLOAT_EQ(ControlsLayout::Load()["ATK"].size, 1.2f);
    EXPECT_NEAR(sky::FrameOf(atk).CanvasBounds().w, side * 1.2f, 1);
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(Tap(v->node(), "Bar/BtnSmaller"));
    EXPECT_FLOAT_EQ(ControlsLayout::Load()["ATK"].size, ControlsLayout::kMinSize);

    ASSERT_TRUE(Tap(v->node(), "Bar/BtnFainter"));
    EXPECT_EQ(PlayerOptions::ControlsOpacity(), 70);
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(Tap(v->node(), "Bar/BtnFainter"));
    EXPECT_EQ(PlayerOptions::ControlsOpacity(), 20);

    ASSERT_TRUE(Tap(v->node(), "Bar/BtnReset"));
    Steps(1);
    EXPECT_TRUE(ControlsLayout::Load().empty());
    EXPECT_EQ(PlayerOptions::ControlsOpacity(), 80);
    EXPECT_NEAR(Centre(atk).x, before.x, 1);
    EXPECT_NEAR(Centre(atk).y, before.y, 1);
}

} // namespace
