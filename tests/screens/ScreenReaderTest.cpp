// The menus read aloud: what is said of each kind of widget on the game's own layouts, and the
// order of the lines as a player walks a screen by keys (the screen's name, then its first focus,
// then each move and each change of value), dialogs with their text, and the summary key.
#include "screens/ScreenReader.h"

#include <gtest/gtest.h>

#include "foundation/AccessOptions.h"
#include "platform/Input.h"
#include "platform/UI.h"
#include "screens/AccessibilityView.h"
#include "screens/AudioVideoView.h"
#include "tests/screens/MenuScreensFixture.h"

namespace {

class ScreenReaderTest : public screenstest::MenuScreensTest {
protected:
    void SetUp() override {
        MenuScreensTest::SetUp();
        AccessOptions::Reload();
        AccessOptions::Current().narration = true;
        AccessOptions::Current().Save(); // the accessibility screen reads the store again
        reader = std::make_unique<ScreenReader>(*engine);
        // The views and dialogs on screen, as the menu scene has them.
        vm->node()->AddComponent<sky::Canvas>();
        DialogManager::I()->node()->AddComponent<sky::Canvas>()->sortingOrder = 10;
    }
    void TearDown() override {
        reader.reset();
        AccessOptions::Current() = AccessOptions{};
        MenuScreensTest::TearDown();
    }
    void Press(const char* virtualButton) {
        sky::Input::SetButton("test", virtualButton, true);
        Steps(1);
        sky::Input::SetButton("test", virtualButton, false);
        Steps(3);
    }
    // The lines said since the last call, a queued one marked.
    std::vector<std::string> Said() {
        std::vector<std::string> out;
        auto all = EventsOf("speak");
        for (size_t i = seen_; i < all.size(); ++i)
            out.push_back(all[i]["text"].get<std::string>() +
                          (all[i]["interrupt"].get<bool>() ? "" : " (queued)"));
        seen_ = all.size();
        return out;
    }
    std::string DescribeAt(sky::Node* root, const std::string& path) {
        sky::Node* n = root->Find(path);
        if (!n) return "<no " + path + ">";
        sky::Component* w = n->GetComponent<sky::Button>();
        if (!w) w = n->GetComponent<sky::Slider>();
        return ScreenReader::Describe(w).Line();
    }
    std::unique_ptr<ScreenReader> reader;

private:
    size_t seen_ = 0;
};

TEST_F(ScreenReaderTest, EachKindOfWidgetIsSaidWithItsLabelKindAndValue) {
    auto* av = Show<AudioVideoView>(ViewIndex::AudioVideoView);
    ASSERT_TRUE(av);
    auto* music = av->node()->Find("Panel/Row1/SliderMusic")->GetComponent<sky::Slider>();
    music->SetValue(70);
    Steps(1);
    struct Case {
        const char* path;
        const char* said;
    };
    const Case audio[] = {
        {"Panel/Row1/SliderMusic", "Music volume, slider, 70 percent"},  // the row's value text, on 0..100
        {"Panel/Row4/SliderSize", "Controls size, slider, 100 percent"}, // "100%" on a 50..150 slider
        {"Panel/Row2/BtnFullscreen", "Fullscreen (f11), switch, off"},
        {"Panel/Row3/BtnTouchControls", "On-screen controls, button, automatic"},
        {"Panel/BtnBack", "Back, button"},
    };
    for (const Case& c : audio)
        EXPECT_EQ(DescribeAt(av->node(), c.path), c.said) << c.path;

    auto* acc = Show<AccessibilityView>(ViewIndex::AccessibilityView);
    ASSERT_TRUE(acc);
    const Case access[] = {
        // This engine has no backend, so no voice: the switch says so.
        {"Panel/RowNARRATION/BtnNarration", "Narration (spoken menus), switch, on (no voice)"},
        {"Panel/RowCOLOUR/BtnColour", "Colour mode, button, normal"},
        {"Panel/BtnClose", "Close, button"},
    };
    for (const Case& c : access)
        EXPECT_EQ(DescribeAt(acc->node(), c.path), c.said) << c.path;
}

TEST_F(ScreenReaderTest, AWalkByKeysSaysTheScreenThenEachFocusAndEachNewValue) {
    Show<AccessibilityView>(ViewIndex::AccessibilityView);
    Steps(2);
    EXPECT_EQ(Said(), (std::vector<std::string>{"Accessibility",
                                                "Hold to push (beam struggle), switch, off (queued)"}));

    Press("UI_DOWN");
    Press("UI_OK");
    EXPECT_EQ(Said(), (std::vector<std::string>{"No screen shake, switch, off", "on"}));
    EXPECT_TRUE(AccessOptions::Current().noShake);

    // The summary key: the screen, then where the focus is.
    Press(ScreenReader::kSummaryButton);
    EXPECT_EQ(Said(), (std::vector<std::string>{"Accessibility. Focus on No screen shake, switch, on"}));

    // A dialog reads its text.
    InFrame([] { DialogManager::ShowMessage("The code was used already."); }, 15);
    std::vector<std::string> said = Said();
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0], "Message. The code was used already.");
    EXPECT_EQ(said[1], "Ok, button (queued)");
    CloseAllDialogs();
    Steps(3);
    Said();

    // Narration off: moving says nothing.
    AccessOptions::Current().narration = false;
    Press("UI_DOWN");
    EXPECT_TRUE(Said().empty());
}

} // namespace
