// The view switcher's frame-by-frame order, its back stack and its failures; the dialog stack.
#include <gtest/gtest.h>

#include "platform/Fields.h"
#include "screens/DialogManager.h"
#include "screens/MessageWithOptionDialog.h"
#include "screens/ViewManager.h"
#include "tests/screens/ScreensFixture.h"

namespace {

// Records the hooks that the view and dialog managers call, with the frame of each, and compares
// them with the expected order. RecordingView and RecordingDialog are placed in hand-written
// layouts by type name and append to the global gCalls through Rec; Timeline turns the entries
// into strings with frame offsets. The later fixtures use the game's own layouts, to check the
// option dialog's close caption and that the screen layouts load and bind. gCalls outlives a test,
// so FrameworkTest clears it both before and after start-up.
struct Call {
    std::string who, what;
    int64_t frame;
};
std::vector<Call> gCalls;
// The frame is read at the moment of the call, so entries stand in call order and several can
// share one frame.
void Rec(const std::string& who, const std::string& what) {
    gCalls.push_back({who, what, sky::Time().frameCount});
}

// A view that writes down every hook the manager calls, with the frame.
class RecordingView : public View {
public:
    std::string tag;
    void Setup(ViewParamsPtr) override { Rec(tag, "Setup"); }
    bool PreWalkIn() override {
        Rec(tag, "PreWalkIn");
        return true;
    }
    bool PreWalkOut() override {
        Rec(tag, "PreWalkOut");
        return true;
    }
    void WalkedIn() override { Rec(tag, "WalkedIn"); }
    void WalkedOut() override { Rec(tag, "WalkedOut"); }
    // Recorded as "Removed", the word the expected timelines use for this hook.
    void OnDespawned() override { Rec(tag, "Removed"); }
    // The tag comes from the layout, so one class can play several views and the record still
    // tells them apart. View::Reflect has to be called as well, or the base class would not get
    // its own fields.
    void Reflect(sky::Fields& f) override {
        View::Reflect(f);
        f("tag", tag);
    }
};
// Makes the type name known to the layout loader; the JSON written in SetUp refers to it.
SKY_REGISTER_COMPONENT(RecordingView);

// Needs no tag: its entries carry the name of its dialogID, such as YesNoDialog.
class RecordingDialog : public BaseDialog {
public:
    void Setup(DialogParamsPtr) override { Rec(ToString(dialogID), "Setup"); }
    void WalkIn() override { Rec(ToString(dialogID), "WalkIn"); }
    void WalkOut() override { Rec(ToString(dialogID), "WalkOut"); }
};
SKY_REGISTER_COMPONENT(RecordingDialog);

class FrameworkTest : public screenstest::ScreensTest {
protected:
    void SetUp() override {
        gCalls.clear();
        // The data folder starts empty, so only layouts written by the tests exist; a view without
        // a file is itself one of the cases.
        Start(false);
        // Each view gets a file with one RecordingView tagged with the view's own name, so
        // "SettingView.Setup" in a timeline comes from UI/SettingView.json.
        for (const char* v : {"EmptyView", "MenuView", "SettingView", "CreditView", "ShopView"})
            Write(std::string("UI/") + v, std::string(R"({"name": ")") + v +
                                              R"(", "components": [{"type": "RecordingView", "tag": ")" + v +
                                              R"("}]})");
        Write("UI/MessageDialog",
              R"({"name": "MessageDialog", "components": [{"type": "RecordingDialog"}]})");
        Write("UI/YesNoDialog", R"({"name": "YesNoDialog", "components": [{"type": "RecordingDialog"}]})");
        vm = engine->CreateNode("Views")->AddComponent<ViewManager>();
        vm->currentViewIndex = ViewIndex::MenuView;
        Steps(3); // start-up: the table, the pool and the first view
        // Start-up has already called hooks on the first view; dropping them lets each record
        // begin with the test's own switch.
        gCalls.clear();
    }
    // Frame of each call relative to `start`, as "who.what@n".
    std::vector<std::string> Timeline(int64_t start) const {
        std::vector<std::string> out;
        for (auto& c : gCalls)
            out.push_back(c.who + "." + c.what + "@" + std::to_string(c.frame - start));
        return out;
    }
    // A copy of the shared stack, oldest view first.
    std::vector<ViewIndex> Stack() const { return ViewManager::stackView; }
    ViewManager* vm = nullptr;
};

TEST_F(FrameworkTest, ASwitchRunsItsStepsInTheFixedFrameOrderAndTheCallbackLast) {
    int64_t start = -1;
    InFrame(
        [&] {
            // Taken in the same frame as the request, so @0 is the frame in which the switch was
            // asked for.
            start = sky::Time().frameCount;
            ViewManager::SwitchView(ViewIndex::SettingView, [] { Rec("switch", "action"); });
        },
        8);
    // The old view begins to leave at once and is removed in frame 3. The new one is set up and
    // starts its walk-in together in frame 4. The action comes after WalkedIn in frame 5, so it
    // can count on the new view being in place.
    EXPECT_EQ(Timeline(start),
              (std::vector<std::string>{"MenuView.PreWalkOut@0", "MenuView.WalkedOut@1", "MenuView.Removed@3",
                                        "SettingView.Setup@4", "SettingView.PreWalkIn@4",
                                        "SettingView.WalkedIn@5", "switch.action@5"}));
    ASSERT_NE(vm->currentView, nullptr);
    EXPECT_EQ(vm->currentView->viewID, ViewIndex::SettingView);
    EXPECT_EQ(vm->currentView->node()->localPosition().x, 0);
    auto views = EventsOf("view");
    // Stops the test before back() is called on an empty vector.
    ASSERT_FALSE(views.empty());
    EXPECT_EQ(views.back()["view"], "SettingView");
}

TEST_F(FrameworkTest, BackStackFollowsForwardSwitchesReturnsAndGoingHome) {
    // 1 + 7 frames cover a whole switch, which takes offsets 0 to 5.
    InFrame([] { ViewManager::SwitchView(ViewIndex::SettingView); }, 7);
    InFrame([] { ViewManager::SwitchView(ViewIndex::CreditView); }, 7);
    // A forward switch pushes the view being left, so the current CreditView is not on the stack.
    EXPECT_EQ(Stack(), (std::vector<ViewIndex>{ViewIndex::MenuView, ViewIndex::SettingView}));
    // Going back takes SettingView off the stack and does not push CreditView; otherwise the next
    // step back would lead forward again.
    InFrame([] { ViewManager::SwitchPrevious(); }, 7);
    EXPECT_EQ(vm->currentView->viewID, ViewIndex::SettingView);
    EXPECT_EQ(Stack(), (std::vector<ViewIndex>{ViewIndex::MenuView}));
    // Going home clears the stack, then remembers the view being left.
    InFrame([] { ViewManager::BackEmptyWithView(ViewIndex::MenuView); }, 7);
    EXPECT_EQ(vm->currentView->viewID, ViewIndex::MenuView);
    EXPECT_EQ(Stack(), (std::vector<ViewIndex>{ViewIndex::SettingView}));
}

TEST_F(FrameworkTest, SwitchingToTheCurrentViewWalksTheSameInstanceOutAndInAgain) {
    View* before = vm->currentView;
    InFrame([] { ViewManager::SwitchView(ViewIndex::MenuView); }, 7);
    EXPECT_EQ(vm->currentView, before); // the pool hands back the same instance
    // A switch to the view already shown pushes it too, so MenuView is current and on the stack at
    // once.
    EXPECT_EQ(Stack(), (std::vector<ViewIndex>{ViewIndex::MenuView}));
    std::vector<std::string> what;
    for (auto& c : gCalls)
        what.push_back(c.what);
    EXPECT_EQ(what, (std::vector<std::string>{"PreWalkOut", "WalkedOut", "Removed", "Setup", "PreWalkIn",
                                              "WalkedIn"}));
}

TEST_F(FrameworkTest, OfTwoSwitchesInOneFrameTheSecondWinsAndTheLeftViewIsPushedTwice) {
    // Each request pushes the current view immediately. That is still MenuView at the second call,
    // hence the two equal entries.
    InFrame(
        [] {
            ViewManager::SwitchView(ViewIndex::SettingView);
            ViewManager::SwitchView(ViewIndex::ShopView);
        },
        8);
    EXPECT_EQ(vm->currentView->viewID, ViewIndex::ShopView);
    EXPECT_EQ(Stack(), (std::vector<ViewIndex>{ViewIndex::MenuView, ViewIndex::MenuView}));
    // SettingView does not even get Setup, so the first request was dropped before its view was
    // prepared.
    for (auto& c : gCalls)
        EXPECT_NE(c.who, "SettingView") << c.what;
}

TEST_F(FrameworkTest, AnInterruptedWalkInLeavesTheNewViewCurrentWithoutItsWalkedIn) {
    // Frame 4 puts Setting on screen; a switch in frame 5, before its walk-in ends, stops it.
    InFrame([] { ViewManager::SwitchView(ViewIndex::SettingView); }, 4);
    InFrame([] { ViewManager::SwitchView(ViewIndex::CreditView); }, 8);
    EXPECT_EQ(vm->currentView->viewID, ViewIndex::CreditView);
    bool settingWalkedIn = false, settingWalkedOut = false;
    for (auto& c : gCalls) {
        settingWalkedIn |= c.who == "SettingView" && c.what == "WalkedIn";
        settingWalkedOut |= c.who == "SettingView" && c.what == "WalkedOut";
    }
    // SettingView gets WalkedOut without having had WalkedIn, so a view cannot count on the two
    // hooks coming in pairs.
    EXPECT_FALSE(settingWalkedIn);
    EXPECT_TRUE(settingWalkedOut);
}

TEST_F(FrameworkTest, AViewWithoutLayoutOrWithoutViewComponentIsReportedAndNothingIsShown) {
    // The file loads, but with no component on its node there is no View to show.
    Write("UI/CasinoView", R"({"name": "CasinoView", "components": []})");
    InFrame([] { ViewManager::SwitchView(ViewIndex::CasinoView); }, 8);
    EXPECT_TRUE(Logged("[ViewManager] Not found CasinoView"));
    // A failed switch leaves no current view and does not bring the old one back, so code that
    // reads currentView has to allow for null.
    EXPECT_EQ(vm->currentView, nullptr);
    logged.clear();
    InFrame([] { ViewManager::SwitchView(ViewIndex::TutorialView); }, 2); // no layout file at all
    EXPECT_TRUE(Logged("[ViewManager] Not found TutorialView"));
}

TEST_F(FrameworkTest, ALayoutNamingAnUnknownHandlerIsALoadErrorNamingTheFile) {
    // The root has a proper view component, so the button's handler name is the only thing left to
    // fail, and one unbound button rejects the whole screen.
    Write("UI/HelpView", R"({"name": "HelpView", "components": [{"type": "RecordingView", "tag": "HelpView"}],
        "children": [{"name": "Btn", "components": [{"type": "RectTransform"}, {"type": "Button", "handler": "OnNothing"}]}]})");
    InFrame([] { ViewManager::SwitchView(ViewIndex::HelpView); }, 8);
    EXPECT_TRUE(Logged("HelpView.json: button 'Btn': unbound handler 'OnNothing'"));
    EXPECT_EQ(vm->currentView, nullptr);
}

TEST_F(FrameworkTest, DialogsPileUpAndOnlyTheTopOneCanBeHidden) {
    auto* dm = engine->CreateNode("Dialogs")->AddComponent<DialogManager>();
    DialogManager::Hide(); // empty stack: nothing happens
    EXPECT_TRUE(logged.empty());
    DialogManager::Show(DialogIndex::MessageDialog);
    BaseDialog* first = DialogManager::CurrentDialog();
    DialogManager::Show(DialogIndex::YesNoDialog);
    BaseDialog* second = DialogManager::CurrentDialog();
    ASSERT_NE(first, second);
    EXPECT_EQ(dm->dialogStack.size(), 2u);

    gCalls.clear();
    // first lies below second, so the request is refused: the stack keeps both dialogs and three
    // lines name the current and the requested one. The whole log can be compared because it was
    // empty until here.
    DialogManager::Hide(first);
    EXPECT_EQ(dm->dialogStack.size(), 2u);
    EXPECT_EQ(logged,
              (std::vector<std::string>{"[DialogManager] Hide wrong dialog!!!", "Current dialog: YesNoDialog",
                                        "Hide dialog: MessageDialog"}));
    bool ran = false;
    // The callback has run by the time the call returns; no frame is stepped before the check.
    DialogManager::HideAndRun(second, [&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(DialogManager::CurrentDialog(), first);
    std::vector<std::string> seen;
    for (auto& c : gCalls)
        seen.push_back(c.who + "." + c.what);
    // The uncovered dialog gets WalkIn but no second Setup. The refused Hide added no entry at
    // all.
    EXPECT_EQ(seen, (std::vector<std::string>{"YesNoDialog.WalkOut", "MessageDialog.WalkIn"}));
    EXPECT_FALSE(second->node()->activeSelf()); // back in its pool
}

// The option dialog against the game's own layout: the close caption is the designed one unless
// the caller names another, also when the same instance is reused.
class OptionDialogTest : public screenstest::ScreensTest {
protected:
    void SetUp() override { Start(true); }
};

TEST_F(OptionDialogTest, CloseCaptionIsReplacedOnlyByANonEmptyDefaultOption) {
    engine->CreateNode("Dialogs")->AddComponent<DialogManager>();
    struct Case {
        std::optional<std::string> defaultOption;
        std::string expected;
    };
    // The order matters, since the rows run through a reused dialog: after "Claim", the unset and
    // the empty option must bring back CLOSE and not keep the earlier caption. "No" then shows
    // that it can still be replaced.
    for (const Case& c :
         {Case{"Claim", "Claim"}, Case{std::nullopt, "CLOSE"}, Case{"", "CLOSE"}, Case{"No", "No"}}) {
        auto p = std::make_shared<MessageWithOptionDialogParams>();
        p->msg = "Watch?";
        p->option = "Watch";
        p->defaultOption = c.defaultOption;
        bool back = false;
        // Refers to a local of this round, which works because the dialog is closed before the
        // round ends.
        p->OnBackButton = [&back] { back = true; };
        DialogManager::Show(DialogIndex::MessageWithOptionDialog, p);
        auto* d = dynamic_cast<MessageWithOptionDialog*>(DialogManager::CurrentDialog());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->LBL_CLOSE->text, c.expected);
        EXPECT_EQ(d->LBL_OPTION->text, "Watch");
        ASSERT_TRUE(Tap(d->node(), "Content/BtnClose"));
        EXPECT_TRUE(back);
        EXPECT_EQ(DialogManager::CurrentDialog(), nullptr);
    }
    auto shown = EventsOf("dialog");
    // Each of the four shows reports its own event, reused instance or not. The check also guards
    // the indexing below.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0]["dialog"], "MessageWithOptionDialog");
    EXPECT_EQ(shown[0]["msg"], "Watch?");
}

} // namespace

namespace {

// Every layout of the game builds, every reference in it resolves, and every button's handler is
// one its screen has.
class LayoutsTest : public screenstest::ScreensTest {
protected:
    void SetUp() override { Start(true); }
};

TEST_F(LayoutsTest, EveryScreenLayoutLoadsAndBindsItsHandlers) {
    std::filesystem::path ui = std::filesystem::path(SKYCLASH_DEFAULT_DATA_DIR) / "UI";
    int checked = 0;
    // Walks the folder and not a fixed list, so a newly added layout is checked without a change
    // here.
    for (auto& entry : std::filesystem::directory_iterator(ui)) {
        if (entry.path().extension() != ".json") continue;
        std::string name = entry.path().stem().string();
        if (name == "GlobalGUI") continue; // the covers have no screen handlers
        SCOPED_TRACE(name);
        auto made = sky::Assets::Instantiate("UI/" + name);
        ASSERT_TRUE(made.ok()) << made.error();
        // The call returns the problems it found, so an empty list means that the handlers were
        // bound.
        EXPECT_EQ(BindLayoutHandlers(made.value(), entry.path().string()), std::vector<std::string>{});
        ++checked;
    }
    // Keeps the test from passing on a nearly empty folder, where the loop would check next to
    // nothing.
    EXPECT_GT(checked, 10);
    // The menu scene's screens root too.
    auto scene = sky::Assets::LoadJson("Scenes/MainScene");
    ASSERT_TRUE(scene.ok()) << scene.error();
    for (auto& root : (*scene.value())["roots"]) {
        // The scene's roots are only built here; their handlers are not bound as those of the
        // screens above are.
        auto made = sky::Assets::InstantiateJson(root, "Scenes/MainScene.json");
        ASSERT_TRUE(made.ok()) << made.error();
    }
}

} // namespace
