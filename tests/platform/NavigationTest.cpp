// Keyboard and pad focus: where each direction leads in a layout, where the focus starts, that a
// dialog above takes the focus, that the mouse hides it and a key shows it again, and sliders.
#include "platform/Input.h"
#include "platform/UI.h"
#include "tests/platform/UiFixture.h"

namespace {

class NavigationTest : public uitest::UiTest {
protected:
    // The settings-like menu used by the table: a wide button on top, a 2x2 grid under it, a
    // narrow button off to the right of the grid's top row and a back button at the bottom left.
    //
    //   [        START        ]
    //   [ A ]   [ B ]   [ SIDE ]
    //   [ C ]   [ D ]
    //   [BACK]
    void Menu() {
        for (auto [name, pos, size] : std::initializer_list<std::tuple<const char*, sky::Vec2, sky::Vec2>>{
                 {"START", {-60, 200}, {440, 100}},
                 {"A", {-170, 60}, {200, 80}},
                 {"B", {50, 60}, {200, 80}},
                 {"SIDE", {330, 80}, {120, 60}},
                 {"C", {-170, -60}, {200, 80}},
                 {"D", {50, -60}, {200, 80}},
                 {"BACK", {-450, -250}, {160, 60}}}) {
            buttons[name] = ButtonAt(canvasNode, name, pos, size, &clicks);
        }
        buttons["START"]->primary = true;
    }
    sky::Component* Next(const std::string& from, sky::Vec2 dir) {
        return sky::UI::NextInDirection(buttons[from], dir);
    }
    void Press(const char* virtualButton) {
        sky::Input::SetButton("test", virtualButton, true);
        Steps(1);
        sky::Input::SetButton("test", virtualButton, false);
        Steps(1);
    }
    std::map<std::string, sky::Button*> buttons;
    int clicks = 0;
};

TEST_F(NavigationTest, EachDirectionLeadsToTheButtonTheLayoutSuggests) {
    Menu();
    Steps(1);
    const sky::Vec2 up{0, 1}, down{0, -1}, left{-1, 0}, right{1, 0};
    struct Case {
        const char* from;
        sky::Vec2 dir;
        const char* to; // nullptr: nothing that way, the focus stays
    } cases[] = {
        {"START", down, "A"},                     // the wide button reaches the grid's nearer column
        {"A", up, "START"},   {"B", up, "START"}, // any widget under a wide one reaches it
        {"A", right, "B"},    {"B", right, "SIDE"},   {"SIDE", left, "B"},     {"A", down, "C"},
        {"C", up, "A"},       {"C", right, "D"},      {"D", up, "B"},          {"C", down, "BACK"},
        {"BACK", up, "C"},    {"START", up, nullptr}, {"BACK", left, nullptr}, {"SIDE", right, nullptr},
    };
    for (const Case& c : cases) {
        sky::Component* got = Next(c.from, c.dir);
        sky::Component* want = c.to ? buttons[c.to] : nullptr;
        EXPECT_EQ(got, want) << c.from << " towards (" << c.dir.x << "," << c.dir.y << ") gave "
                             << (got ? got->node()->name() : "nothing");
    }
}

TEST_F(NavigationTest, FocusStartsOnThePrimaryButtonAndEnterPressesIt) {
    Menu();
    Steps(10);
    EXPECT_EQ(sky::UI::FocusedWidget(), buttons["START"]);
    Press("UI_DOWN");
    EXPECT_EQ(sky::UI::FocusedWidget(), buttons["A"]);
    Press("UI_OK");
    EXPECT_EQ(clicks, 1);
}

TEST_F(NavigationTest, ADialogAboveTakesTheFocusAndGivesItBackToTheButtonThatOpenedIt) {
    Menu();
    Steps(10);
    Press("UI_DOWN");
    Press("UI_RIGHT");
    ASSERT_EQ(sky::UI::FocusedWidget(), buttons["B"]);
    // A full-screen dialog with a dim backdrop and two buttons: the menu below is out of reach.
    sky::Node* dialog = Box(canvasNode, "Dialog", {0, 0}, {1280, 720});
    dialog->AddComponent<sky::Image>();
    int dialogClicks = 0;
    sky::Button* ok = ButtonAt(dialog, "OK", {-150, 0}, {200, 80}, &dialogClicks);
    sky::Button* no = ButtonAt(dialog, "NO", {150, 0}, {200, 80}, &dialogClicks);
    ok->primary = true;
    Steps(1);
    EXPECT_EQ(sky::UI::FocusedWidget(), ok);
    Press("UI_UP"); // nothing else is reachable that way
    EXPECT_EQ(sky::UI::FocusedWidget(), ok);
    Press("UI_RIGHT");
    EXPECT_EQ(sky::UI::FocusedWidget(), no);
    dialog->SetActive(false);
    Steps(1);
    EXPECT_EQ(sky::UI::FocusedWidget(), buttons["B"]);
    // Opened again, the dialog starts on its primary, not where the focus left it last time.
    dialog->SetActive(true);
    Steps(1);
    EXPECT_EQ(sky::UI::FocusedWidget(), ok);
    dialog->SetActive(false);
    Steps(1);
    EXPECT_EQ(sky::UI::FocusedWidget(), buttons["B"]);

    // A panel beside the menu (nothing covered) takes the focus when told, and gives it back.
    sky::Node* panel = Box(canvasNode, "Panel", {500, -200}, {200, 200});
    sky::Button* claim = ButtonAt(panel, "CLAIM", {0, 0}, {160, 60}, &dialogClicks);
    Steps(1);
    EXPECT_EQ(sky::UI::FocusedWidget(), buttons["B"]);
    sky::UI::TakeFocus(claim);
    Steps(1);
    EXPECT_EQ(sky::UI::FocusedWidget(), claim);
    panel->SetActive(false);
    Steps(1);
    EXPECT_EQ(sky::UI::FocusedWidget(), buttons["B"]);
}

// A fight's canvas has only buttons for the pointer: nothing takes the focus, frame after frame.
// The moment a screen with a primary button appears it has the focus, and a focused button that
// slides off the screen gives it up.
TEST_F(NavigationTest, FocusFollowsScreensThatComeAndGo) {
    sky::Button* pause = ButtonAt(canvasNode, "Pause", {560, 300}, {80, 80}, &clicks);
    pause->navigable = false;
    Steps(10);
    EXPECT_EQ(sky::UI::FocusedWidget(), nullptr);
    Menu();
    Steps(1);
    EXPECT_EQ(sky::UI::FocusedWidget(), buttons["START"]);
    Press("UI_DOWN");
    ASSERT_EQ(sky::UI::FocusedWidget(), buttons["A"]);
    buttons["A"]->node()->GetComponent<sky::RectTransform>()->anchoredPosition = {-2000,
                                                                                  60}; // parked off-screen
    Steps(1);
    EXPECT_EQ(sky::UI::FocusedWidget(), buttons["START"]);
    buttons["START"]->interactable = false;
    Steps(1);
    EXPECT_NE(sky::UI::FocusedWidget(), buttons["START"]);
    EXPECT_NE(sky::UI::FocusedWidget(), nullptr);
}

TEST_F(NavigationTest, TheMouseHidesTheFocusAndTheNextKeyOnlyShowsIt) {
    Menu();
    Steps(10);
    sky::UI::PointerDown(0, {10, 10}); // a press on empty canvas
    sky::UI::PointerUp(0, {10, 10});
    EXPECT_FALSE(sky::UI::FocusVisible());
    Press("UI_OK"); // shows the focus, presses nothing
    EXPECT_TRUE(sky::UI::FocusVisible());
    EXPECT_EQ(clicks, 0);
    Press("UI_OK");
    EXPECT_EQ(clicks, 1);
}

TEST_F(NavigationTest, LeftAndRightMoveAFocusedSliderInSteps) {
    sky::Node* n = Box(canvasNode, "Volume", {0, 0}, {400, 40});
    auto* s = n->AddComponent<sky::Slider>();
    std::vector<float> seen;
    s->onValueChanged = [&](float v) { seen.push_back(v); };
    Steps(10);
    ASSERT_EQ(sky::UI::FocusedWidget(), s);
    Press("UI_LEFT");
    Press("UI_LEFT");
    Press("UI_RIGHT");
    EXPECT_EQ(seen, (std::vector<float>{95, 90, 95}));
    Press("UI_RIGHT");
    Press("UI_RIGHT"); // already at the top: no change reported
    EXPECT_EQ(seen.back(), 100);
    EXPECT_EQ(seen.size(), 4u);
    s->SetValue(1e9f);
    EXPECT_EQ(s->value, 100);
    s->SetValue(std::nanf(""));
    EXPECT_EQ(s->value, 0);
}

} // namespace
