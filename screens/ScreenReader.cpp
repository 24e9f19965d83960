#include "screens/ScreenReader.h"

#include <cctype>
#include <cmath>
#include <map>

#include "adverts/AdsManager.h"
#include "audio/Narrator.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/UI.h"
#include "screens/DialogManager.h"
#include "screens/ViewManager.h"

namespace {

using sky::Button;
using sky::Node;
using sky::Slider;
using sky::Text;

// Layout texts are mostly capitals, which voices may spell out letter by letter: a text in capitals
// is said in sentence case ("MUSIC VOLUME" -> "Music volume").
std::string Spoken(const std::string& raw) {
    // Symbols drawn as decoration (a bullet, an arrow, a star) say nothing: every character from
    // U+2000 to U+2BFF, three bytes in UTF-8 led by 0xE2.
    std::string text;
    text.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (static_cast<unsigned char>(raw[i]) == 0xE2 && i + 2 < raw.size()) {
            i += 2;
            continue;
        }
        text += raw[i];
    }
    bool lower = false;
    for (unsigned char c : text)
        lower |= std::islower(c) != 0;
    std::string out;
    out.reserve(text.size());
    bool first = true;
    for (unsigned char c : text) {
        if (c == '\n') c = ' ';
        if (!lower && std::isalpha(c)) {
            out += static_cast<char>(first ? c : std::tolower(c));
            first = false;
        } else {
            out += static_cast<char>(c);
        }
    }
    // Runs of spaces from joined lines and padding say nothing.
    std::string tidy;
    for (char c : out)
        if (!(c == ' ' && (tidy.empty() || tidy.back() == ' '))) tidy += c;
    while (!tidy.empty() && tidy.back() == ' ')
        tidy.pop_back();
    if (!tidy.empty() && tidy.front() == ' ') tidy.erase(0, 1);
    return tidy;
}

// "OnStartGame" or "BtnStartGame" -> "Start game": a button with no caption is named for what it does.
std::string FromIdentifier(std::string id) {
    for (const char* prefix : {"On", "Btn", "BTN_"})
        if (id.rfind(prefix, 0) == 0 && id.size() > std::string(prefix).size())
            id = id.substr(std::string(prefix).size());
    std::string out;
    for (size_t i = 0; i < id.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(id[i]);
        if (c == '_') {
            out += ' ';
            continue;
        }
        if (i > 0 && std::isupper(c) && std::islower(static_cast<unsigned char>(id[i - 1]))) out += ' ';
        out += static_cast<char>(out.empty() ? std::toupper(c) : std::tolower(c));
    }
    return out;
}

bool InsideButton(const Node* n, const Node* stop) {
    for (; n && n != stop; n = n->parent())
        if (n->GetComponent<Button>()) return true;
    return false;
}

// The texts shown under `n`, in drawing order, joined as one line.
std::string TextsUnder(const Node* n, bool skipButtons) {
    std::string out;
    for (Text* t : n->GetComponentsInChildren<Text>()) {
        if (skipButtons && InsideButton(t->node(), n)) continue;
        if (t->color.a <= 0.01f || t->EffectiveAlpha() <= 0.01f) continue;
        std::string s = Spoken(t->text);
        if (s.empty()) continue;
        if (!out.empty()) out += (out.back() == '.' || out.back() == '?' || out.back() == '!') ? " " : ". ";
        out += s;
    }
    return out;
}

// The texts beside a widget that sits in a row of its own (a settings row: "MUSIC VOLUME", its
// slider and "70"), when the parent holds no other widget: the label first, then a value shown.
// Texts level with the widget's middle count.
std::vector<std::string> RowTexts(const sky::Component* widget) {
    const Node* row = widget->node()->parent();
    if (!row) return {};
    int widgets = 0;
    std::vector<std::string> texts;
    const float middle = sky::FrameOf(widget->node()).CanvasBounds().center().y;
    for (const Node* c : row->children()) {
        if (!c->activeInHierarchy()) continue;
        if (c->GetComponent<Button>() || c->GetComponent<Slider>() || c->GetComponentInChildren<Button>()) {
            ++widgets;
            continue;
        }
        // Beside it, not above or below it (a dialog's message over its one button).
        sky::Rect r = sky::FrameOf(c).CanvasBounds();
        if (middle < r.y || middle > r.y + r.h) continue;
        if (std::string t = TextsUnder(c, true); !t.empty()) texts.push_back(t);
    }
    if (widgets != 1) return {};
    return texts;
}

std::string RowLabel(const sky::Component* widget) {
    std::vector<std::string> texts = RowTexts(widget);
    return texts.empty() ? std::string() : texts[0];
}

// "70%" and a bare 70 on a 0..100 slider are "70 percent"; other values as shown.
std::string SliderValue(const Slider& s, const std::string& shown) {
    bool number = !shown.empty();
    for (char c : shown)
        number &= std::isdigit(static_cast<unsigned char>(c)) != 0;
    if (!shown.empty() && shown.back() == '%') return shown.substr(0, shown.size() - 1) + " percent";
    if (number && s.minValue == 0 && s.maxValue == 100) return shown + " percent";
    if (!shown.empty()) return shown;
    float span = s.maxValue - s.minValue;
    int percent = span > 0 ? static_cast<int>(std::lround((s.value - s.minValue) / span * 100)) : 0;
    return std::to_string(percent) + " percent";
}

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

const std::map<std::string, std::string>& Names() {
    static const std::map<std::string, std::string> names = {
        {"MenuView", "Main menu"},
        {"ArcadeView", "Arcade"},
        {"VersusView", "Versus"},
        {"PrepareFightView", "Prepare to fight"},
        {"SettingView", "Settings"},
        {"CreditView", "Credits"},
        {"PauseView", "Paused"},
        {"HelpView", "How to play"},
        {"SelectModeView", "Choose the mode"},
        {"ShopView", "Shop"},
        {"RewardView", "Result"},
        {"TutorialView", "Tutorial"},
        {"CasinoView", "Lucky wheel"},
        {"AccessibilityView", "Accessibility"},
        {"AudioVideoView", "Audio and video"},
        {"ControlsView", "Controls"},
        {"OnlineView", "Online"},
        {"MessageDialog", "Message"},
        {"ExitGameDialog", "Exit the game"},
        {"DailyLoginDialog", "Daily login reward"},
        {"MessageWithOptionDialog", "Message"},
        {"YesNoDialog", "Question"},
        {"BoosterDialog", "Boosters"},
        {"AchievementDialog", "Achievements"},
        {"RatingDialog", "Rate the game"},
        {"GiftCodeDialog", "Gift code"},
        {"NoelGiftDialog", "Seasonal gift"},
    };
    return names;
}

bool Under(const Node* n, const Node* root) {
    for (; n; n = n->parent())
        if (n == root) return true;
    return false;
}

View* CurrentView() {
    if (!ViewManager::IsInstanceValid()) return nullptr;
    View* v = ViewManager::I()->currentView;
    // The empty view stands for no screen (a fight, a scene loading).
    return v && v->viewID != ViewIndex::EmptyView && v->node()->activeInHierarchy() ? v : nullptr;
}

BaseDialog* TopDialog() {
    if (!DialogManager::IsInstanceValid()) return nullptr;
    BaseDialog* d = DialogManager::CurrentDialog();
    return d && d->node()->activeInHierarchy() ? d : nullptr;
}

} // namespace

std::string ScreenReader::Description::Line() const {
    std::string out = label;
    for (const std::string* part : {&kind, &value})
        if (!part->empty()) out += (out.empty() ? "" : ", ") + *part;
    return out;
}

ScreenReader::Description ScreenReader::Describe(sky::Component* widget) {
    Description d;
    if (auto* s = dynamic_cast<Slider*>(widget)) {
        std::vector<std::string> texts = RowTexts(s);
        d.label = texts.empty() ? FromIdentifier(s->node()->name()) : texts[0];
        d.kind = "slider";
        d.value = SliderValue(*s, texts.size() > 1 ? texts[1] : std::string());
        return d;
    }
    auto* b = dynamic_cast<Button*>(widget);
    if (!b) return d;
    std::string caption = TextsUnder(b->node(), false);
    std::string row = RowLabel(b);
    std::string lower = Lower(caption);
    // A switch shows ON or OFF, perhaps with a note ("ON (NO VOICE)").
    bool onOff =
        lower == "on" || lower == "off" || lower.rfind("on (", 0) == 0 || lower.rfind("off (", 0) == 0;
    if (onOff) {
        d.label = row.empty() ? FromIdentifier(b->handler.empty() ? b->node()->name() : b->handler) : row;
        d.kind = "switch";
        d.value = lower;
    } else if (!row.empty() && !caption.empty()) {
        d.label = row; // a row's button showing its value: "Colour mode, button, blue-yellow"
        d.kind = "button";
        d.value = Lower(caption);
    } else {
        d.label =
            !caption.empty() ? caption : FromIdentifier(b->handler.empty() ? b->node()->name() : b->handler);
        d.kind = "button";
    }
    return d;
}

std::string ScreenReader::ScreenName(const std::string& name) {
    auto it = Names().find(name);
    if (it != Names().end()) return it->second;
    std::string base = name;
    for (const char* suffix : {"View", "Dialog", "Panel"}) {
        std::string s(suffix);
        if (base.size() > s.size() && base.compare(base.size() - s.size(), s.size(), s) == 0)
            base.resize(base.size() - s.size());
    }
    return FromIdentifier(base);
}

std::string ScreenReader::Join(std::initializer_list<std::pair<const char*, const sky::Text*>> parts) {
    std::string out;
    for (const auto& [name, label] : parts) {
        if (!label || !label->node()->activeInHierarchy()) continue;
        std::string shown = Spoken(label->text);
        if (shown.empty()) continue;
        if (!out.empty()) out += ", ";
        out += name && *name ? std::string(name) + " " + shown : shown;
    }
    return out;
}

std::string ScreenReader::ReadableText(sky::Node* node) {
    return node ? TextsUnder(node, true) : std::string();
}

std::string ScreenReader::Summary() {
    std::string out;
    auto add = [&out](const std::string& s) {
        if (s.empty()) return;
        if (!out.empty()) out += (out.back() == '.' || out.back() == '?' || out.back() == '!') ? " " : ". ";
        out += s;
    };
    if (BaseDialog* d = TopDialog()) {
        add(ScreenName(ToString(d->dialogID)));
        std::string shown = d->ShownText();
        add(shown.empty() ? ReadableText(d->node()) : Spoken(shown));
    } else if (View* v = CurrentView()) {
        add(ScreenName(ToString(v->viewID)));
        add(v->SpokenSummary());
    }
    if (sky::Component* w = sky::UI::FocusedWidget()) add("Focus on " + Describe(w).Line());
    return out;
}

namespace {
ScreenReader*& Current() {
    static ScreenReader* current = nullptr;
    return current;
}
} // namespace

ScreenReader::ScreenReader(sky::Engine& engine) : engine_(engine) {
    hook_ = engine_.AddPostFrameHook([this] { AfterFrame(); });
    Current() = this;
}

ScreenReader::~ScreenReader() {
    engine_.RemoveHook(hook_);
    if (Current() == this) Current() = nullptr;
}

void ScreenReader::Announce(const std::string& text) {
    if (!Narrator::On() || text.empty()) return;
    Narrator::Say(text);
    if (ScreenReader* r = Current()) {
        r->afterTitle_ = true;
        r->focus_ = nullptr; // the focus is said again after the text
    }
}

void ScreenReader::AfterFrame() {
    if (!Narrator::On()) {
        // Nothing is tracked while off, so turning narration on reads the screen afresh.
        view_ = dialog_ = focus_ = nullptr;
        focusLine_.clear();
        return;
    }
    // The advert question and a playing advert cover everything: the screen below is named once
    // they are gone.
    const bool covered = AdsManager::CoversScreen();
    View* view = covered ? nullptr : CurrentView();
    BaseDialog* dialog = covered ? nullptr : TopDialog();
    if (!covered && view != view_.get()) {
        view_ = view;
        if (view) {
            // A screen's name, and what it shows that matters (the result of a fight, balances).
            std::string summary = view->SpokenSummary();
            Narrator::Say(ScreenName(ToString(view->viewID)) + (summary.empty() ? "" : ". " + summary));
            afterTitle_ = true;
            focus_ = nullptr; // the focus is said again after the name
        }
    }
    if (!covered && dialog != dialog_.get()) {
        dialog_ = dialog;
        if (dialog) {
            std::string shown = dialog->ShownText();
            std::string text = shown.empty() ? ReadableText(dialog->node()) : Spoken(shown);
            Narrator::Say(ScreenName(ToString(dialog->dialogID)) + (text.empty() ? "" : ". " + text));
            afterTitle_ = true;
            focus_ = nullptr;
        }
    }
    sky::Component* focus = sky::UI::FocusedWidget();
    // A focus left on the screen below a new dialog (or on the screen going away) is not said: the
    // dialog's own first focus follows its text.
    if (focus && dialog && !Under(focus->node(), dialog->node())) focus = nullptr;
    // A panel that went away keeps the focus until the next move finds it gone: nothing to say.
    if (focus && !focus->node()->activeInHierarchy()) focus = nullptr;
    // A screen's name is followed by its first focus; later moves cut what is being said.
    auto priority = afterTitle_ ? Narrator::Priority::Queue : Narrator::Priority::Interrupt;
    if (focus != focus_.get()) {
        focus_ = focus;
        focusLine_.clear();
        if (focus) {
            Description d = Describe(focus);
            focusLine_ = d.Line();
            Narrator::Say(focusLine_, priority);
            afterTitle_ = false;
        }
    } else if (focus) {
        // The same item with a new value (a slider moved, a switch pressed): the value alone.
        Description d = Describe(focus);
        std::string line = d.Line();
        if (line != focusLine_) {
            focusLine_ = line;
            Narrator::Say(d.value.empty() ? line : d.value, priority);
        }
    }
    // A fight's pad buttons are fight actions: the summary is for screens and dialogs.
    if ((view || dialog) && sky::Input::GetButtonDown(kSummaryButton)) Narrator::Say(Summary());
}
