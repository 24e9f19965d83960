// Reads the menus aloud while narration is on: the name of each screen as it appears, each dialog
// with its text, and the focused item with its kind, state and value ("Music volume, slider, 70
// percent") whenever the focus moves or the value changes. The summary button (Tab, a pad's Y)
// repeats the current screen's name, what it shows that matters (balances, the chosen fighter,
// the difficulty) and the focused item. One reader per engine, watching after every frame.
#pragma once
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/Object.h"

namespace sky {
class Engine;
class Text;
} // namespace sky
class View;
class BaseDialog;

class ScreenReader {
public:
    // The virtual button that asks for the summary.
    static constexpr const char* kSummaryButton = "UI_SUMMARY";

    explicit ScreenReader(sky::Engine& engine);
    ~ScreenReader();
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    // What is said of a widget, in three parts: "Music volume", "slider", "70 percent".
    struct Description {
        std::string label, kind, value;
        std::string Line() const; // "Music volume, slider, 70 percent"
    };
    static Description Describe(sky::Component* widget);
    // A screen's spoken name from its view or dialog name ("SettingView" -> "Settings").
    static std::string ScreenName(const std::string& name);
    // The texts a player reads on a node, buttons' captions left out (a dialog's message).
    static std::string ReadableText(sky::Node* node);
    // A view's summary from its labels: {"Vesk", LBL_VESKE} -> "Vesk 120"; a label not shown or
    // empty is left out, a part without a name says the label alone.
    static std::string Join(std::initializer_list<std::pair<const char*, const sky::Text*>> parts);
    // A panel that is neither a screen nor a dialog (the advert question) says its text: the next
    // focus line waits for it.
    static void Announce(const std::string& text);
    // Said for the summary button: the screen, what it shows, the focused item.
    static std::string Summary();

private:
    void AfterFrame();

    sky::Engine& engine_;
    int hook_ = -1;
    sky::Ref<sky::Component> view_, dialog_, focus_;
    std::string focusLine_;
    // A screen's name was just said: its first focus line waits for it instead of cutting it.
    bool afterTitle_ = false;
};
