// Hit testing, button clicks, pointer capture, on-screen controls, text fields and FindButton.
#include "platform/Bindings.h"
#include "platform/OnScreenControls.h"
#include "tests/platform/UiFixture.h"

namespace {

using sky::Vec2;

// Drives sky::UI with hand-made pointer and text events and checks which control reacts. Canvas
// points have their origin at the bottom left of a 1280x720 canvas, while boxes are placed from
// its centre, so a box at {0, 0} is tapped at (640, 360). A press is captured by the control under
// it, and the moves and the release with the same pointer number go to that control. Plain clicks
// and typing act at once; on-screen sticks and buttons are read through Input after an engine
// step.
class PointerTest : public uitest::UiTest {
protected:
    void Tap(Vec2 at, int pointer = 0) {
        sky::UI::PointerDown(pointer, at);
        sky::UI::PointerUp(pointer, at);
    }
};

TEST_F(PointerTest, TheTopmostTargetTakesThePress) {
    int under = 0, over = 0, onTop = 0;
    ButtonAt(canvasNode, "Under", {0, 0}, {200, 200}, &under);
    ButtonAt(canvasNode, "Over", {0, 0}, {100, 100}, &over); // later sibling: drawn above
    Tap({640, 360});
    // x = 720 is outside the upper button (590 to 690) but inside the lower one (540 to 740).
    Tap({640 + 80, 360});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 1);

    // A canvas with a higher sorting order is above, even when made first... or later.
    sky::Node* top = engine->CreateNode("Top");
    top->AddComponent<sky::Canvas>()->sortingOrder = 5;
    ButtonAt(top, "Dialog", {0, 0}, {50, 50}, &onTop);
    // Raised above the dialog's 5, the first canvas takes the press although the other was made
    // later. The order counts at the next press, with no step between.
    canvas->sortingOrder = 10;
    Tap({640, 360});
    EXPECT_EQ(over, 2) << "the canvas sorted higher wins";
    canvas->sortingOrder = 0;
    Tap({640, 360});
    EXPECT_EQ(onTop, 1);
}

TEST_F(PointerTest, CanvasGroupsGateRaycastsAndClicks) {
    int below = 0, blocked = 0;
    ButtonAt(canvasNode, "Below", {0, 0}, {300, 300}, &below);
    sky::Node* panel = Box(canvasNode, "Panel", {0, 0}, {200, 200});
    auto* group = panel->AddComponent<sky::CanvasGroup>();
    ButtonAt(panel, "Inside", {0, 0}, {100, 100}, &blocked);

    group->blocksRaycasts = false; // presses fall through to what is below
    Tap({640, 360});
    EXPECT_EQ(below, 1);
    EXPECT_EQ(blocked, 0);

    group->blocksRaycasts = true;
    // The inner button still catches the press, so the count of the button below stays at 1.
    group->interactable = false; // still in the way, but clicks nothing
    Tap({640, 360});
    EXPECT_EQ(below, 1);
    EXPECT_EQ(blocked, 0);
    // A direct call is refused too, so the group's gate covers scripts as well as pointers.
    EXPECT_FALSE(panel->Find("Inside")->GetComponent<sky::Button>()->Click());

    group->interactable = true;
    Tap({640, 360});
    EXPECT_EQ(blocked, 1);
}

TEST_F(PointerTest, AClickNeedsTheReleaseOverTheSameButton) {
    int clicks = 0;
    sky::Button* b = ButtonAt(canvasNode, "Play", {0, 0}, {100, 100}, &clicks);
    // A label inside the button presses the button.
    sky::Node* label = Box(b->node(), "Label", {0, 0}, {80, 30});
    label->AddComponent<sky::Text>()->text = "PLAY";

    EXPECT_TRUE(sky::UI::PointerDown(0, {640, 360}));
    EXPECT_TRUE(b->pressed);
    // The button ends at x = 690. The press stays captured, so the release out here must not
    // click.
    sky::UI::PointerMove(0, {900, 360});
    EXPECT_FALSE(b->pressed) << "sliding off shows the button released";
    sky::UI::PointerUp(0, {900, 360});
    EXPECT_EQ(clicks, 0);

    // This point lies on the 80x30 label, so the press has to reach the button that is its parent.
    Tap({645, 362});
    EXPECT_EQ(clicks, 1);
    b->interactable = false;
    Tap({640, 360});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, APressOnNothingIsAScreenTap) {
    // The return value tells the caller whether the UI took the press; false leaves it for the
    // game.
    EXPECT_FALSE(sky::UI::PointerDown(0, {100, 100}));
    sky::UI::PointerUp(0, {100, 100});
    sky::Node* deco = Box(canvasNode, "Decoration", {0, 0}, {1280, 720});
    deco->AddComponent<sky::Image>()->raycastTarget = false;
    EXPECT_FALSE(sky::UI::PointerDown(1, {100, 100}))
        << "a decoration that is no raycast target lets taps through";
    deco->GetComponent<sky::Image>()->raycastTarget = true;
    EXPECT_TRUE(sky::UI::PointerDown(2, {100, 100}));
}

TEST_F(PointerTest, FindButtonFindsOnlyButtonsAPlayerCouldTap) {
    int menu = 0, dialog = 0;
    sky::Button* start = ButtonAt(canvasNode, "BTN_START", {0, 0}, {200, 80}, &menu);
    // A button can be found by its handler or by its node's name.
    start->handler = "OnStartGame";
    EXPECT_EQ(sky::UI::FindButton("OnStartGame"), start);
    EXPECT_EQ(sky::UI::FindButton("BTN_START"), start);
    EXPECT_EQ(sky::UI::FindButton("OnNothing"), nullptr);

    // A view parked off-screen is not there for a player.
    sky::Node* view = canvasNode->CreateChild("ParkedView");
    int parked = 0;
    ButtonAt(view, "BTN_BACK", {0, 0}, {100, 100}, &parked);
    view->setLocalPosition({-1000000, 0, 0});
    EXPECT_EQ(sky::UI::FindButton("BTN_BACK"), nullptr);
    // At y = 200 the back button covers 150 to 250, clear of the start button's -40 to 40. Left at
    // 0 it would cover the start button that is looked up again below.
    view->setLocalPosition({0, 200, 0});
    EXPECT_NE(sky::UI::FindButton("BTN_BACK"), nullptr);

    // A full-screen dialog backdrop covers the menu.
    sky::Node* dlg = engine->CreateNode("Dialogs");
    dlg->AddComponent<sky::Canvas>()->sortingOrder = 1;
    Box(dlg, "Backdrop", {0, 0}, {1280, 720})->AddComponent<sky::Image>();
    // Made after the backdrop, so it is drawn above it and can still be tapped.
    sky::Button* ok = ButtonAt(dlg, "BTN_OK", {0, 0}, {120, 60}, &dialog);
    EXPECT_EQ(sky::UI::FindButton("OnStartGame"), nullptr);
    EXPECT_EQ(sky::UI::FindButton("BTN_OK"), ok);

    dlg->SetActive(false);
    EXPECT_EQ(sky::UI::FindButton("OnStartGame"), start);
    start->node()->AddComponent<sky::CanvasGroup>()->alpha = 0;
    EXPECT_EQ(sky::UI::FindButton("OnStartGame"), nullptr) << "an invisible button is not offered";
}

TEST_F(PointerTest, TheStickFollowsItsPointerAndRecentres) {
    sky::Node* n = Box(canvasNode, "Stick", {-440, -160}, {300, 300});
    auto* stick = n->AddComponent<sky::OnScreenStick>();
    stick->radius = 100;
    // The stick's centre in canvas points, here (200, 200); the offsets below are measured from
    // it.
    Vec2 centre = sky::FrameOf(n).ToCanvas({0, 0});
    int taps = 0;
    ButtonAt(canvasNode, "Other", {300, 0}, {100, 100}, &taps);

    EXPECT_TRUE(sky::UI::PointerDown(3, centre + Vec2{50, 0}));
    sky::UI::PointerDown(4, {940, 360});            // a second finger presses another button meanwhile
    sky::UI::PointerMove(3, centre + Vec2{0, 300}); // beyond the radius: clamped
    Steps(2);
    EXPECT_NEAR(sky::Input::GetAxis("Horizontal"), 0, 1e-4f);
    EXPECT_NEAR(sky::Input::GetAxis("Vertical"), 1, 1e-4f);
    sky::UI::PointerUp(4, {940, 360});
    EXPECT_EQ(taps, 1) << "each pointer keeps its own capture";

    // 50 from the centre is within the radius, so the axes are the offset divided by 100: -30
    // gives -0.3 and -40 gives -0.4.
    sky::UI::PointerMove(3, centre + Vec2{-30, -40});
    Steps(1);
    EXPECT_NEAR(sky::Input::GetAxis("Horizontal"), -0.3f, 1e-4f);
    EXPECT_NEAR(sky::Input::GetAxis("Vertical"), -0.4f, 1e-4f);
    sky::UI::PointerUp(3, centre);
    Steps(1);
    EXPECT_EQ(sky::Input::GetAxis("Horizontal"), 0);
    EXPECT_EQ(sky::Input::GetAxis("Vertical"), 0);
}

TEST_F(PointerTest, OnScreenButtonsHoldWhilePressedAndReleaseWhenHidden) {
    sky::Node* n = Box(canvasNode, "ATK", {400, -200}, {120, 120});
    n->AddComponent<sky::OnScreenButton>()->button = "ATK";
    Vec2 at = sky::FrameOf(n).ToCanvas({0, 0});
    sky::UI::PointerDown(1, at);
    Steps(1);
    EXPECT_TRUE(sky::Input::GetButtonDown("ATK"));
    // The first step shows the moment of pressing, this second one that the button stays held
    // without new pointer events.
    Steps(1);
    EXPECT_TRUE(sky::Input::GetButton("ATK"));
    // The pointer is still down here, so hiding the node has to let go of the button by itself.
    n->SetActive(false); // the HUD hides the controls mid-press
    Steps(1);
    EXPECT_FALSE(sky::Input::GetButton("ATK"));
    sky::UI::PointerUp(1, at);
}

// Under a thumb a small button takes presses beside it, on the panel it sits on, but never one
// that lands on another button, and only while the touch target is set.
TEST_F(PointerTest, ASmallButtonTakesAThumbsPressBesideIt) {
    int small = 0, other = 0;
    Box(canvasNode, "Panel", {0, 0}, {600, 400})->AddComponent<sky::Image>();
    ButtonAt(canvasNode, "Small", {0, 0}, {40, 40}, &small);
    ButtonAt(canvasNode, "Other", {60, 0}, {40, 40}, &other);
    const Vec2 beside{640 - 34, 360}; // on the panel, 14 units left of the small button
    Tap(beside);
    EXPECT_EQ(small, 0);
    sky::UI::SetTouchTarget(81);
    Tap(beside);
    EXPECT_EQ(small, 1) << "the thumb beside the button missed it";
    Tap({640 + 60, 360}); // right on the other button
    EXPECT_EQ(other, 1);
    EXPECT_EQ(small, 1);
    Tap({640 + 200, 360}); // far from both
    EXPECT_EQ(small + other, 2);
    sky::UI::SetTouchTarget(0);
}

// A finger on the screen means no keys at hand: the prompts stay touch prompts through the taps
// that follow (the press reaching the widgets does not make it "a mouse"), and a label with a
// touch text shows it; a key switches back.
TEST_F(PointerTest, AFingerKeepsTouchPromptsUntilAKeyIsUsed) {
    sky::Node* n = Box(canvasNode, "Line", {0, 0}, {600, 60});
    auto* t = n->AddComponent<sky::Text>();
    auto* line = n->AddComponent<sky::BindingText>();
    line->format = "ATK ({ATK})";
    line->touch = "ATK";
    struct Case {
        sky::InputDevice device, after;
        const char* shown;
    } cases[] = {
        {sky::InputDevice::Touch, sky::InputDevice::Touch, "ATK"},
        {sky::InputDevice::Keyboard, sky::InputDevice::Pointer, "ATK (J)"}, // a mouse click: keys are near
        {sky::InputDevice::Pointer, sky::InputDevice::Pointer, "ATK (J)"},
    };
    for (const Case& c : cases) {
        sky::Bindings::SetLastDevice(c.device);
        Tap({100, 100});
        EXPECT_EQ(sky::Bindings::LastDevice(), c.after);
        Steps(1);
        EXPECT_EQ(t->text, c.shown);
    }
    sky::Bindings::SetLastDevice(sky::InputDevice::Keyboard);
    Steps(1);
    EXPECT_EQ(t->text, "ATK (J)");
    sky::Bindings::SetLastDevice(sky::InputDevice::Pointer);
}

TEST_F(PointerTest, TextFieldsTakeFocusTypingAndBackspace) {
    sky::Node* n = Box(canvasNode, "Code", {0, 0}, {300, 60});
    n->AddComponent<sky::Image>();
    auto* field = n->AddComponent<sky::TextInput>();
    field->characterLimit = 5;
    std::string ended;
    field->onEndEdit = [&](const std::string& s) { ended = s; };

    n->AddComponent<sky::CanvasGroup>()->interactable = false;
    // No field has focus yet. Text then goes to a field that could be used, and this one is
    // blocked by its group.
    sky::UI::TextEntered("lost");
    EXPECT_EQ(field->text, "") << "a field a player cannot use takes no text";
    n->GetComponent<sky::CanvasGroup>()->interactable = true;
    Tap({640, 360});
    EXPECT_TRUE(field->focused);
    // The control character is dropped and does not count towards the limit of 5.
    sky::UI::TextEntered("ab\x01");
    sky::UI::TextEntered("\xC3\xA9xyzw"); // "é" is one character
    EXPECT_EQ(field->text, "ab\xC3\xA9xy");
    // The three calls take away y, x and then both bytes of the é. Removing single bytes would
    // leave a broken character behind.
    sky::UI::TextBackspace();
    sky::UI::TextBackspace();
    sky::UI::TextBackspace();
    EXPECT_EQ(field->text, "ab");
    Tap({100, 100}); // elsewhere: the edit ends
    EXPECT_FALSE(field->focused);
    EXPECT_EQ(ended, "ab");
    EXPECT_EQ(sky::UI::FocusedTextInput(), nullptr);
    sky::UI::TextEntered("c"); // a script types without tapping first
    EXPECT_EQ(field->text, "abc");
    EXPECT_TRUE(field->focused);
}

} // namespace
