#include "platform/Bindings.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <type_traits>
#include <vector>

#include "platform/Assets.h"
#include "platform/Fields.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace sky {

namespace {

// The game's actions as the layer that owns the fight's inputs gave them (SetActions), and the
// orders derived from them.
struct ActionList {
    std::vector<Bindings::Action> actions;
    std::vector<std::string> keyed, padded, buttons;
};
ActionList& Actions() {
    static ActionList list;
    return list;
}

struct Table {
    std::map<std::string, std::string> keys, pads;
    std::string path;
    // The game was made for touch: the on-screen controls show until a key or a pad is used.
    InputDevice last = InputDevice::Pointer;
    bool twoPlayers = false;
    int firstPadPlayer = 1;
    int revision = 0;
    Bindings::KeyNamer namer;
};
Table MakeDefaults() {
    Table t;
    for (const auto& a : Actions().actions) {
        t.keys[a.name] = a.key;
        if (!a.pad.empty()) t.pads[a.name] = a.pad;
    }
    return t;
}
Table& T() {
    static Table t = MakeDefaults();
    return t;
}

// Keys a player may bind: letters, digits, the space bar, modifiers and the punctuation of a
// US layout, the keypad and the editing block. The menus keep the arrows, Enter, Escape,
// Backspace and F11, and the training room F1, F, R, T and the full stop, so those are never taken.
const std::set<std::string>& BindableKeys() {
    static const std::set<std::string> keys = [] {
        std::set<std::string> k;
        for (char c = 'A'; c <= 'Z'; ++c)
            if (c != 'F' && c != 'R' && c != 'T') k.insert(std::string(1, c));
        for (char c = '0'; c <= '9'; ++c) {
            k.insert(std::string(1, c));
            k.insert(std::string("Keypad ") + c);
        }
        for (const char* s : {"Space",    "Tab",       "Left Shift", "Right Shift", "Left Ctrl", "Right Ctrl",
                              "Left Alt", "Right Alt", ";",          "'",           ",",         "/",
                              "\\",       "[",         "]",          "-",           "=",         "`",
                              "Home",     "End",       "PageUp",     "PageDown",    "Insert",    "Delete",
                              "Keypad +", "Keypad -",  "Keypad *",   "Keypad /",    "Keypad ."})
            k.insert(s);
        return k;
    }();
    return keys;
}
const std::set<std::string>& BindablePads() {
    // The stick clicks belong to the training room.
    static const std::set<std::string> pads = {
        "a", "b", "x", "y", "leftshoulder", "rightshoulder", "lefttrigger", "righttrigger"};
    return pads;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The entry of `names` that `name` spells, whatever its case ("left shift" is "Left Shift").
template <class Names> std::optional<std::string> Spelt(const Names& names, const std::string& name) {
    const std::string want = Lower(name);
    for (const auto& n : names) {
        const std::string& candidate = [&]() -> const std::string& {
            if constexpr (std::is_same_v<std::decay_t<decltype(n)>, std::string>)
                return n;
            else
                return n.first;
        }();
        if (Lower(candidate) == want) return candidate;
    }
    return std::nullopt;
}

// Uses find, not operator[], which would insert an unknown action with an empty name and make
// Assign accept it from then on.
std::string Get(const std::map<std::string, std::string>& m, const std::string& action) {
    auto it = m.find(action);
    return it == m.end() ? std::string() : it->second;
}

// A refusal names the key as the player's keyboard labels it (`label`), not by its stored place.
Result<bool> Assign(std::map<std::string, std::string>& m, const std::string& action, const std::string& name,
                    const std::set<std::string>& allowed, const char* what,
                    std::string (*label)(const std::string&)) {
    if (!m.count(action)) return Result<bool>::Fail("no action \"" + action + "\" takes a " + what);
    if (!allowed.count(name)) return Result<bool>::Fail("\"" + label(name) + "\" cannot be bound");
    for (auto& [other, bound] : m)
        if (other != action && bound == name)
            return Result<bool>::Fail("\"" + label(name) + "\" is already used by " + other);
    if (m[action] != name) {
        m[action] = name;
        ++T().revision;
    }
    return true;
}

} // namespace

void Bindings::SetActions(std::vector<Action> actions) {
    ActionList& list = Actions();
    list = ActionList{std::move(actions), {}, {}, {}};
    for (const Action& a : list.actions) {
        list.keyed.push_back(a.name);
        if (!a.pad.empty()) list.padded.push_back(a.name);
        if (a.button) list.buttons.push_back(a.name);
    }
    Table fresh = MakeDefaults();
    T().keys = std::move(fresh.keys);
    T().pads = std::move(fresh.pads);
    ++T().revision;
}

const std::vector<std::string>& Bindings::KeyActions() {
    return Actions().keyed;
}

const std::vector<std::string>& Bindings::PadActions() {
    return Actions().padded;
}

const std::vector<std::string>& Bindings::ButtonActions() {
    return Actions().buttons;
}

const std::string& Bindings::ActionNamed(const std::string& name) {
    for (const auto& a : Actions().actions)
        if (!a.stored.empty() && a.stored == name) return a.name;
    return name;
}

const std::string& Bindings::StoredName(const std::string& action) {
    for (const auto& a : Actions().actions)
        if (a.name == action && !a.stored.empty()) return a.stored;
    return action;
}

std::string Bindings::Key(const std::string& action) {
    return Get(T().keys, ActionNamed(action));
}
std::string Bindings::Pad(const std::string& action) {
    return Get(T().pads, ActionNamed(action));
}
std::string Bindings::DefaultKey(const std::string& action) {
    for (const auto& a : Actions().actions)
        if (ActionNamed(action) == a.name) return a.key;
    return {};
}
std::string Bindings::DefaultPad(const std::string& action) {
    for (const auto& a : Actions().actions)
        if (ActionNamed(action) == a.name) return a.pad;
    return {};
}

Result<bool> Bindings::SetKey(const std::string& action, const std::string& key) {
    // Player 2 may take the arrows back (the menus share them: in a menu they move the focus).
    static const std::set<std::string> arrows = {"Up", "Down", "Left", "Right"};
    if (action.rfind("P2_", 0) == 0 && arrows.count(key)) {
        std::set<std::string> allowed = BindableKeys();
        allowed.insert(arrows.begin(), arrows.end());
        return Assign(T().keys, action, key, allowed, "key", &Bindings::KeyLabel);
    }
    return Assign(T().keys, action, key, BindableKeys(), "key", &Bindings::KeyLabel);
}

bool Bindings::TwoPlayers() {
    return T().twoPlayers;
}

void Bindings::SetTwoPlayers(bool on) {
    T().twoPlayers = on;
}

int Bindings::FirstPadPlayer() {
    return T().firstPadPlayer;
}

void Bindings::SetFirstPadPlayer(int player) {
    T().firstPadPlayer = player == 2 ? 2 : 1;
    ++T().revision;
}
Result<bool> Bindings::SetPad(const std::string& action, const std::string& button) {
    return Assign(T().pads, action, button, BindablePads(), "pad button", &Bindings::PadLabel);
}

bool Bindings::IsBindableKey(const std::string& key) {
    return BindableKeys().count(key) != 0;
}

void Bindings::ResetToDefaults() {
    Table fresh = MakeDefaults();
    T().keys = fresh.keys;
    T().pads = fresh.pads;
    T().firstPadPlayer = 1;
    ++T().revision;
}

std::string Bindings::Path() {
    return T().path;
}

Json Bindings::ToJson() {
    Json keys = Json::object(), pads = Json::object();
    for (auto& [a, k] : T().keys)
        keys[StoredName(a)] = k;
    for (auto& [a, p] : T().pads)
        pads[StoredName(a)] = p;
    return {{"keyboard", keys}, {"gamepad", pads}, {"players", {{"firstPad", T().firstPadPlayer}}}};
}

void Bindings::Load(const std::string& path) {
    ResetToDefaults();
    // Remembered before anything can fail, so that a later Save can create a file that does not
    // exist yet.
    T().path = path;
    std::error_code ec;
    // Save writes in the background; a write still pending for this path has to land first, or the
    // old contents would be read.
    if (!path.empty()) Files::AwaitWrites(path);
    // symlink_status does not follow links, so a dangling link counts as present and goes on to
    // the read, where a failure is logged, instead of passing for a missing file.
    if (path.empty() || !std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return;
    std::string text, error;
    // A table of a dozen names: anything larger than the settings' bound is not one.
    if (!ReadBoundedFile(path, JsonBound::kSettings, text, &error)) {
        Log::Error(error + "; using the default keys");
        return;
    }
    LoadText(text, path);
}

namespace {

// The file's own section names ("keyboard", "gamepad"), matched whatever their case; any other
// section is a mistake worth a word (a "keybaord" section would otherwise leave every key at its
// default silently).
std::map<std::string, std::string> SectionsOf(const Json& j, const std::string& path) {
    std::map<std::string, std::string> sections;
    for (auto it = j.begin(); it != j.end(); ++it) {
        std::string known = Lower(it.key());
        if (known == "keyboard" || known == "gamepad" || known == "players") {
            if (sections.count(known))
                Log::Warning("key bindings " + path + ": section \"" + it.key() + "\" given twice; using \"" +
                             sections[known] + "\"");
            else
                sections[known] = it.key();
        } else {
            Log::Warning("key bindings " + path + ": section \"" + it.key() +
                         "\" is not one the game knows (keyboard, gamepad, players); ignored");
        }
    }
    return sections;
}

// The action a file's key names, whatever its case, by the action's name or its stored one.
std::optional<std::string> ActionSpelt(const std::map<std::string, std::string>& table,
                                       const std::string& key) {
    if (auto action = Spelt(table, key)) return action;
    for (const auto& a : Actions().actions)
        if (!a.stored.empty() && Lower(a.stored) == Lower(key)) return a.name;
    return std::nullopt;
}

// One section of a bindings file read over the defaults, so a table with two actions swapped
// (saved by the controls screen) reads back as it was: every good entry of the file is taken
// first; an entry that is bad keeps its default; where the file gives one name to two actions,
// the first (in the controls screen's order) keeps it and the other its default; where a file
// entry takes the default of an action the file leaves alone, the entry gives way.
class SectionReader {
public:
    SectionReader(const std::string& path, const std::string& section, bool pad)
        : path_(path), section_(section), pad_(pad), table_(pad ? T().pads : T().keys),
          order_(pad ? Bindings::PadActions() : Bindings::KeyActions()) {}

    void Apply(const Json& s) {
        if (!s.is_object()) {
            Log::Warning("key bindings " + path_ + ": key \"" + section_ + "\": expected an object");
            return;
        }
        std::map<std::string, std::string> result = TakeInOrder(Wanted(s));
        if (!GiveWay(result)) {
            Log::Warning("key bindings " + path_ + ": section \"" + section_ +
                         "\" cannot be used as it stands; using the default keys there");
            return;
        }
        table_ = result;
        ++T().revision;
    }

private:
    void Warn(const std::string& action, const std::string& why) const {
        Log::Warning("key bindings " + path_ + ": key \"" + section_ + "." + action + "\": " + why +
                     "; keeping the default");
    }
    std::string Default(const std::string& action) const {
        return pad_ ? Bindings::DefaultPad(action) : Bindings::DefaultKey(action);
    }

    // Action -> the key or button the file gives it, for the entries that read.
    std::map<std::string, std::string> Wanted(const Json& s) const {
        const auto& allowed = pad_ ? BindablePads() : BindableKeys();
        std::map<std::string, std::string> wanted;
        for (auto it = s.begin(); it != s.end(); ++it) {
            auto action = ActionSpelt(table_, it.key());
            auto bound =
                it.value().is_string() ? Spelt(allowed, it.value().get<std::string>()) : std::nullopt;
            if (!action)
                Warn(it.key(), "no such action");
            else if (!bound)
                Warn(it.key(), "not a name that can be bound");
            else
                wanted[*action] = *bound;
        }
        return wanted;
    }

    // The defaults with the file's entries taken in the controls screen's order, a name once.
    std::map<std::string, std::string> TakeInOrder(const std::map<std::string, std::string>& wanted) const {
        std::map<std::string, std::string> result = table_;
        std::set<std::string> taken;
        for (const std::string& action : order_) {
            auto w = wanted.find(action);
            if (w == wanted.end()) continue;
            if (!taken.insert(w->second).second) {
                Warn(action, "\"" + w->second + "\" is used by another action");
                continue;
            }
            result[action] = w->second;
        }
        return result;
    }

    // A default left in place may collide with a name the file took: that file entry gives way to
    // its own default, until nothing collides (each step puts one more action back). False when a
    // collision is left between defaults alone.
    bool GiveWay(std::map<std::string, std::string>& result) const {
        for (size_t step = 0; step <= order_.size(); ++step) {
            std::map<std::string, std::vector<std::string>> users;
            for (const std::string& action : order_)
                users[result[action]].push_back(action);
            std::string revert;
            for (auto& [name, actions] : users) {
                if (actions.size() < 2) continue;
                for (const std::string& action : actions)
                    if (result[action] != Default(action)) revert = action;
                if (revert.empty()) return false;
                break;
            }
            if (revert.empty()) return true;
            Warn(revert, "\"" + result[revert] + "\" is needed by another action");
            result[revert] = Default(revert);
        }
        return true;
    }

    const std::string& path_;
    const std::string& section_;
    bool pad_;
    std::map<std::string, std::string>& table_;
    const std::vector<std::string>& order_;
};

} // namespace

void Bindings::LoadText(const std::string& text, const std::string& path) {
    ResetToDefaults();
    JsonLimits limits;
    limits.maxBytes = JsonBound::kSettings;
    auto parsed = ParseJson(text, path, limits);
    if (!parsed.ok() || !parsed.value().is_object()) {
        Log::Error((parsed.ok() ? path + ": expected an object" : parsed.error()) +
                   "; using the default keys");
        return;
    }
    const Json& j = parsed.value();
    std::map<std::string, std::string> sections = SectionsOf(j, path);
    for (auto [name, pad] : {std::pair{"keyboard", false}, std::pair{"gamepad", true}})
        if (auto it = sections.find(name); it != sections.end())
            SectionReader(path, it->second, pad).Apply(j[it->second]);
    if (auto it = sections.find("players"); it != sections.end()) {
        const Json& p = j[it->second];
        const Json* first = p.is_object() && p.contains("firstPad") ? &p["firstPad"] : nullptr;
        if (first && first->is_number_integer() && (*first == 1 || *first == 2))
            T().firstPadPlayer = first->get<int>();
        else
            Log::Warning("key bindings " + path + ": key \"" + it->second +
                         ".firstPad\": expected 1 or 2; keeping 1");
    }
}

bool Bindings::Save() {
    if (T().path.empty()) return false;
    // The text is built before it is handed over, so later rebinding does not alter a write under
    // way. A failure of this write is logged by the callback.
    Files::WriteInBackground(T().path, ToJson().dump(2) + "\n", [](const Files::WriteResult& r) {
        if (!r.ok) Log::Error("key bindings: " + r.error);
    });
    return !Files::LastWriteFailed(T().path);
}

void Bindings::SetKeyNamer(KeyNamer namer) {
    T().namer = std::move(namer);
    ++T().revision;
}

std::string Bindings::KeyLabel(const std::string& stored) {
    std::string key = stored;
    if (T().namer)
        if (std::string named = T().namer(stored); !named.empty()) key = named;
    if (key == "Space") return "SPACE";
    if (key.size() == 1) return key;
    std::string up = key;
    std::transform(up.begin(), up.end(), up.begin(), [](unsigned char c) { return std::toupper(c); });
    return up;
}

std::string Bindings::PadLabel(const std::string& b) {
    static const std::map<std::string, std::string> names = {{"a", "A"},
                                                             {"b", "B"},
                                                             {"x", "X"},
                                                             {"y", "Y"},
                                                             {"leftshoulder", "LB"},
                                                             {"rightshoulder", "RB"},
                                                             {"lefttrigger", "LT"},
                                                             {"righttrigger", "RT"},
                                                             {"leftstick", "L3"},
                                                             {"rightstick", "R3"}};
    auto it = names.find(b);
    return it == names.end() ? b : it->second;
}

// MOVE, BACK, PAUSE and OK are not in the table, so they are answered before the lookup. Pointer
// gets the keyboard wording. With the default keys, MOVE gives "W A S D / arrows".
std::string Bindings::Prompt(const std::string& action, InputDevice device) {
    bool pad = device == InputDevice::Gamepad;
    if (action == "MOVE")
        return pad ? "left stick / d-pad"
                   : KeyLabel(Key("UP")) + " " + KeyLabel(Key("LEFT")) + " " + KeyLabel(Key("DOWN")) + " " +
                         KeyLabel(Key("RIGHT")) + " / arrows";
    if (action == "BACK") return pad ? "B" : "ESC";
    if (action == "PAUSE") return pad ? "START" : "ESC";
    if (action == "OK") return pad ? "A" : "ENTER";
    if (pad) {
        std::string b = Pad(action);
        // An empty result tells Format to leave the placeholder as written, for example "{UP}" on
        // a pad.
        return b.empty() ? std::string() : PadLabel(b);
    }
    std::string k = Key(action);
    return k.empty() ? std::string() : KeyLabel(k);
}

// With the default bindings "Press {ATK}" becomes "Press J" on a keyboard and "Press A" on a pad.
// Prompts go straight to the output and are not scanned for braces again.
std::string Bindings::Format(const std::string& text, InputDevice device) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '{') {
            size_t close = text.find('}', i + 1);
            if (close != std::string::npos) {
                std::string name = text.substr(i + 1, close - i - 1);
                // "{PAD_ATK}" and "{KEY_ATK}" name one device whatever is in use.
                std::string p = name.rfind("PAD_", 0) == 0   ? Prompt(name.substr(4), InputDevice::Gamepad)
                                : name.rfind("KEY_", 0) == 0 ? Prompt(name.substr(4), InputDevice::Keyboard)
                                                             : Prompt(name, device);
                if (!p.empty()) {
                    out += p;
                    i = close + 1;
                    continue;
                }
            }
        }
        // After a failed placeholder only the brace is copied and scanning resumes right behind
        // it, so "{ {ATK}" still yields "{ J".
        out += text[i++];
    }
    return out;
}

InputDevice Bindings::LastDevice() {
    return T().last;
}
void Bindings::SetLastDevice(InputDevice d) {
    // Reporting the same device again and again must not raise the revision, or every BindingText
    // would refill each time.
    if (T().last == d) return;
    T().last = d;
    ++T().revision;
}
int Bindings::Revision() {
    return T().revision;
}

// ---- BindingText ----

void BindingText::Reflect(Fields& f) {
    f("format", format)("device", device)("touch", touch);
}

void BindingText::OnEnable() {
    shown_ = -1;
    Refresh();
}

// Only the revision is watched: code that changes format or device on an enabled label has to call
// Refresh itself.
void BindingText::Update() {
    if (shown_ != Bindings::Revision()) Refresh();
}

void BindingText::Refresh() {
    shown_ = Bindings::Revision();
    auto* t = node() ? node()->GetComponent<Text>() : nullptr;
    if (!t) return;
    InputDevice d = device == "gamepad"                              ? InputDevice::Gamepad
                    : device == "keyboard"                           ? InputDevice::Keyboard
                    : Bindings::LastDevice() == InputDevice::Gamepad ? InputDevice::Gamepad
                                                                     : InputDevice::Keyboard;
    bool finger = device.empty() && Bindings::LastDevice() == InputDevice::Touch && !touch.empty();
    t->text = finger ? touch : Bindings::Format(format, d);
}

SKY_REGISTER_COMPONENT(BindingText);

} // namespace sky
