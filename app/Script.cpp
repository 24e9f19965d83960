/*
 * Turns a text of JSON lines into timed actions and plays them against the engine frame by frame.
 * ParseScript passes each line that is neither blank nor a comment to ParseScriptLine, which reads
 * when the line acts and then what it does; the first bad line fails the whole script.
 * ScriptPlayer queues fixed-frame lines at once and event lines as matching events arrive. For a
 * given frame BeforeFrame has to run before AtFrame: the first feeds buttons, axes, keys, focus
 * and taps, the second does the remaining kinds and then clears what is due from the queue both
 * share.
 */
#include "app/Script.h"

#include "platform/Ads.h"

#include <cmath>
#include <sstream>

#include "platform/Bindings.h"
#include "platform/Display.h"
#include "platform/Engine.h"
#include "platform/Events.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/UI.h"
#include "training/PracticeRoom.h"

namespace {

constexpr const char* kSource = "script";

// About a year of frames: far beyond any run, and far from where frame sums overflow.
constexpr int64_t kMaxFrames = 1'000'000'000;
// At 30 frames a second this is about 33,333,333.3 seconds, so a "t" at the limit still converts
// to a frame within kMaxFrames.
constexpr double kMaxSeconds = double(kMaxFrames) / 30.0;
const std::string kMaxText = std::to_string(kMaxFrames);

// Keys a script can press: the back key, the menu keys (as the virtual buttons the keyboard and
// pads feed), a pad's Start, B and Y, the summary key, and any key a fight action can be bound to (seen by
// the controls screen when it waits for a key).
std::string VirtualButtonOfKey(const std::string& key) {
    if (key == "Up") return "UI_UP";
    if (key == "Down") return "UI_DOWN";
    if (key == "Left") return "UI_LEFT";
    if (key == "Right") return "UI_RIGHT";
    if (key == "Enter" || key == "Return") return "UI_OK";
    if (key == "Start") return "PAUSE";
    if (key == "PadB") return "UI_BACK";
    if (key == "Tab" || key == "PadY") return "UI_SUMMARY";
    return {};
}
bool IsBackKey(const std::string& key) {
    return key == "Escape" || key == "Back" || key == "Backspace";
}

// The text a script's value is compared with: strings without quotes, true or false, whole numbers
// in decimal. Other values use their JSON form, so null is matched by "null".
std::string FieldText(const sky::Json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
    return v.dump();
}

} // namespace

bool EventMatches(const sky::Json& event, const std::string& type, const std::string& value) {
    if (!event.is_object() || event.value("type", "") != type) return false;
    if (value.empty()) return true;
    for (auto it = event.begin(); it != event.end(); ++it) {
        // These two fields can't satisfy a value: for "hit:12", an event of type "hit" in frame 12
        // still needs 12 in some other field.
        if (it.key() == "frame" || it.key() == "type") continue;
        if (FieldText(it.value()) == value) return true;
    }
    return false;
}

namespace {

// What a step of reading a line found wrong; nothing when the line is good so far.
using LineError = std::optional<std::string>;

// Every count is bounded, so that frame arithmetic never overflows.
bool IsFrameCount(const sky::Json& v) {
    // An unsigned value is compared as unsigned first, because one beyond the int64_t range would
    // turn negative when converted. 0, negative numbers and fractional forms such as 2.0 are
    // refused.
    return v.is_number_integer() && !(v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(kMaxFrames)) &&
           v.get<int64_t>() >= 1 && v.get<int64_t>() <= kMaxFrames;
}

bool IsNonEmptyString(const sky::Json& v) {
    return v.is_string() && !v.get<std::string>().empty();
}

// When the line acts: "frame", "t" (seconds) or "on" an event, with its "delay".
LineError ReadWhen(const sky::Json& j, ScriptLine& l) {
    int whens = j.contains("frame") + j.contains("t") + j.contains("on");
    if (whens != 1) return "give exactly one of \"frame\", \"t\" or \"on\"";
    if (j.contains("frame")) {
        if (!IsFrameCount(j["frame"])) return "\"frame\": expected a frame number from 1 to " + kMaxText;
        l.frame = j["frame"].get<int64_t>();
    } else if (j.contains("t")) {
        if (!j["t"].is_number() || !(j["t"].get<double>() >= 0) || j["t"].get<double>() > kMaxSeconds)
            return "\"t\": expected seconds from 0 to " + std::to_string(int64_t(kMaxSeconds));
        // Rounded to the nearest frame: 2.5 seconds gives 75. The floor of 1 makes "t": 0 act on
        // frame 1, the lowest number "frame" accepts.
        l.frame = std::max<int64_t>(1, std::llround(j["t"].get<double>() * 30.0));
    } else {
        if (!IsNonEmptyString(j["on"])) return "\"on\": expected \"<event type>:<value>\"";
        std::string on = j["on"].get<std::string>();
        // Splits at the first colon, so "a:b:c" is type "a" with value "b:c". Without a colon the
        // whole text is the type, and the empty value matches whatever the event's fields hold.
        size_t colon = on.find(':');
        l.onType = on.substr(0, colon);
        l.onValue = colon == std::string::npos ? "" : on.substr(colon + 1);
        if (j.contains("delay")) {
            if (!IsFrameCount(j["delay"]))
                return "\"delay\": expected a number of frames from 1 to " + kMaxText;
            l.delay = j["delay"].get<int64_t>();
        }
    }
    // The "frame" and "t" branches don't look at "delay", so without this check it would be
    // dropped silently.
    if (!j.contains("on") && j.contains("delay")) return "\"delay\" goes with \"on\"";
    return std::nullopt;
}

LineError ButtonError(const char* key, const sky::Json& v) {
    const auto& buttons = sky::Bindings::ButtonActions();
    std::string names;
    for (size_t i = 0; i < buttons.size(); ++i)
        names += (i == 0 ? "" : i + 1 == buttons.size() ? " or " : ", ") + buttons[i];
    return "\"" + std::string(key) +
           "\": " + (v.is_string() ? v.dump() + " is not a button" : "expected a button name") + " (" +
           names + ")";
}

// "down" (pressed for one frame) and "hold" (held until released or for "frames").
template <ScriptLine::Kind K> LineError ReadButton(const char* key, const sky::Json& v, ScriptLine& l) {
    if (!IsNonEmptyString(v) || !sky::Input::IsButtonName(v)) return ButtonError(key, v);
    l.kind = K;
    l.name = v;
    // Overrides any "frames" on the line, which ReadAction stored before calling this reader.
    if (K == ScriptLine::Kind::Down) l.frames = 1;
    return std::nullopt;
}

// "tap": true and "quit": true.
template <ScriptLine::Kind K> LineError ReadTrue(const char* key, const sky::Json& v, ScriptLine& l) {
    if (v != true) return "\"" + std::string(key) + "\": expected true";
    l.kind = K;
    return std::nullopt;
}

LineError ReadAxis(const char*, const sky::Json& a, ScriptLine& l) {
    if (!a.is_array() || a.size() != 2 || !a[0].is_number() || !a[1].is_number())
        return "\"axis\": expected [x, y]";
    l.kind = ScriptLine::Kind::Axis;
    // Stick values out of range are pulled in, not refused: [2, -0.5] becomes x 1, y -0.5.
    l.x = std::clamp(a[0].get<float>(), -1.0f, 1.0f);
    l.y = std::clamp(a[1].get<float>(), -1.0f, 1.0f);
    return std::nullopt;
}

LineError ReadClick(const char*, const sky::Json& v, ScriptLine& l) {
    if (!IsNonEmptyString(v)) return "\"click\": expected a button or handler name";
    l.kind = ScriptLine::Kind::Click;
    l.name = v;
    return std::nullopt;
}

LineError ReadKey(const char*, const sky::Json& v, ScriptLine& l) {
    if (!IsNonEmptyString(v)) return "\"key\": expected a key name";
    l.name = v;
    // Accepts a back key, a key with a virtual button, or a bindable key. BeforeFrame sorts keys
    // in the same order and treats whatever fails the first two tests as bindable, so a new sort
    // of key needs a branch in both places.
    if (!IsBackKey(l.name) && VirtualButtonOfKey(l.name).empty() && !sky::Bindings::IsBindableKey(l.name))
        return "\"key\": unknown key \"" + l.name +
               "\" (Escape, Up, Down, Left, Right, Enter, Start, PadB, or a key a fight action can take)";
    l.kind = ScriptLine::Kind::Key;
    return std::nullopt;
}

LineError ReadText(const char*, const sky::Json& v, ScriptLine& l) {
    if (!v.is_string()) return "\"text\": expected a string";
    l.kind = ScriptLine::Kind::Text;
    l.text = v;
    return std::nullopt;
}

LineError ReadPractice(const char*, const sky::Json& v, ScriptLine& l) {
    // Just the outer type is checked here; PracticeRoom::RunScript gets the content when the line
    // plays, and an error it returns is logged then.
    if (!v.is_object() && !v.is_string())
        return "\"practice\": expected an action name or an object of options";
    l.kind = ScriptLine::Kind::Practice;
    l.practice = v;
    return std::nullopt;
}

LineError ReadAds(const char*, const sky::Json& v, ScriptLine& l) {
    if (!v.is_object()) return "\"ads\": expected an object";
    l.kind = ScriptLine::Kind::Ads;
    l.ads = v;
    return std::nullopt;
}

LineError ReadFocus(const char*, const sky::Json& v, ScriptLine& l) {
    if (!v.is_boolean()) return "\"focus\": expected true or false";
    l.kind = ScriptLine::Kind::Focus;
    // The flag travels in x, which BeforeFrame reads back as x != 0.
    l.x = v.get<bool>() ? 1.0f : 0.0f;
    return std::nullopt;
}

// The reader is handed its own key so that a template shared by several rows can name the right
// one in its error.
struct ScriptAction {
    const char* key;
    LineError (*read)(const char* key, const sky::Json& value, ScriptLine& l);
};

// What a line can do; each line does exactly one of them.
constexpr ScriptAction kActions[] = {
    {"down", ReadButton<ScriptLine::Kind::Down>},
    {"hold", ReadButton<ScriptLine::Kind::Hold>},
    {"axis", ReadAxis},
    {"click", ReadClick},
    {"key", ReadKey},
    {"text", ReadText},
    {"tap", ReadTrue<ScriptLine::Kind::Tap>},
    {"ads", ReadAds},
    {"practice", ReadPractice},
    {"quit", ReadTrue<ScriptLine::Kind::Quit>},
    {"focus", ReadFocus},
};

// What the line does, and for how many frames.
LineError ReadAction(const sky::Json& j, ScriptLine& l) {
    const ScriptAction* action = nullptr;
    int actions = 0;
    for (const ScriptAction& a : kActions)
        if (j.contains(a.key)) {
            action = &a;
            ++actions;
        }
    // These names are written out by hand, so a row added to kActions has to be added here too.
    // Past this check, action is non-null and the sole match.
    if (actions != 1)
        return "give exactly one action: down, hold, axis, click, key, text, tap, ads, practice, quit or "
               "focus";
    // Read before the action's reader runs, because "down" resets it to 1. Any action may carry
    // "frames", but it has an effect just for hold, axis and the keys that map to a virtual
    // button.
    if (j.contains("frames")) {
        if (!IsFrameCount(j["frames"]))
            return "\"frames\": expected a number of frames from 1 to " + kMaxText;
        l.frames = j["frames"].get<int64_t>();
    }
    LineError err = action->read(action->key, j[action->key], l);
    if (err || !j.contains("player")) return err;
    // Player 2's controls are the ones named with a "2" ("ATK2", "Horizontal2").
    const sky::Json& p = j["player"];
    if (!p.is_number_integer() || (p.get<int64_t>() != 1 && p.get<int64_t>() != 2))
        return "\"player\": expected 1 or 2";
    // Needs l.kind, so this comes after the action's reader.
    if (l.kind != ScriptLine::Kind::Down && l.kind != ScriptLine::Kind::Hold &&
        l.kind != ScriptLine::Kind::Axis)
        return "\"player\" goes with down, hold or axis";
    l.player = static_cast<int>(p.get<int64_t>());
    // "ATK" becomes "ATK2". A stick line has no name to change; BeforeFrame picks its axes from
    // l.player.
    if (l.player == 2 && l.kind != ScriptLine::Kind::Axis) l.name += "2";
    return std::nullopt;
}

} // namespace

sky::Result<std::vector<ScriptLine>> ParseScript(const std::string& text, const std::string& file) {
    using R = sky::Result<std::vector<ScriptLine>>;
    std::vector<ScriptLine> out;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines count too, so the number in an error is the line's place in the
        // text.
        ++lineNo;
        size_t first = raw.find_first_not_of(" \t\r");
        if (first == std::string::npos || raw[first] == '#') continue; // blank lines and comments
        std::string where = file + ":" + std::to_string(lineNo);
        auto parsed = sky::ParseJson(raw, where, {sky::JsonBound::kScriptLine});
        if (!parsed.ok()) return R::Fail(parsed.error());
        auto line = ParseScriptLine(parsed.value(), lineNo, where);
        if (!line.ok()) return R::Fail(line.error());
        out.push_back(std::move(line.value()));
    }
    return out;
}

sky::Result<ScriptLine> ParseScriptLine(const sky::Json& j, int lineNo, const std::string& where) {
    using R = sky::Result<ScriptLine>;
    if (!j.is_object()) return R::Fail(where + ": expected a JSON object");
    ScriptLine l;
    l.lineNo = lineNo;
    l.source = j;
    LineError err = ReadWhen(j, l);
    if (!err) err = ReadAction(j, l);
    if (err) return R::Fail(where + ": " + *err);
    return l;
}

// Queue entries point into lines_, so lines_ must not be resized or replaced while the player
// lives. The listener is registered only if at least one line waits for an event.
ScriptPlayer::ScriptPlayer(std::vector<ScriptLine> lines) : lines_(std::move(lines)) {
    bool waitsForEvents = false;
    for (const auto& l : lines_) {
        if (l.onType.empty())
            Schedule(l, l.frame);
        else
            waitsForEvents = true;
    }
    if (waitsForEvents) listener_ = sky::Events::AddListener([this](const sky::Json& e) { OnEvent(e); });
}

ScriptPlayer::~ScriptPlayer() {
    // -1 means no listener was registered. Removing it matters because its callback holds this
    // player's address.
    if (listener_ >= 0) sky::Events::RemoveListener(listener_);
}

void ScriptPlayer::Schedule(const ScriptLine& l, int64_t frame) {
    pending_.push_back({&l, frame});
}

void ScriptPlayer::OnEvent(const sky::Json& event) {
    // Lines stay in lines_ after they act, so one is queued again for every matching event. An
    // event in frame 40 with delay 5 acts in frame 45. An event without "frame" counts as frame 0;
    // if the sum is a frame already played, AtFrame discards the entry without acting on it.
    int64_t at = event.value("frame", int64_t{0});
    for (const auto& l : lines_)
        if (!l.onType.empty() && EventMatches(event, l.onType, l.onValue)) Schedule(l, at + l.delay);
}

void ScriptPlayer::BeforeFrame(int64_t frame) {
    // Inputs for this frame: held buttons and axes that start now.
    for (const auto& s : pending_) {
        // The match is exact, so a frame number that is skipped loses its lines. Entries are left
        // in the queue here, since AtFrame still has to go through them for the same frame.
        if (s.frame != frame) continue;
        const ScriptLine& l = *s.line;
        if (l.kind == ScriptLine::Kind::Down || l.kind == ScriptLine::Kind::Hold) {
            // The last frame held, inclusive: 20 frames from frame 75 give 94, and frame 95
            // releases. A hold without "frames" lasts one frame.
            int64_t until = frame + l.frames - 1;
            int64_t& slot = buttonsUntil_[l.name];
            // Overlapping presses of one button keep the later end, so a short press can't cut a
            // longer hold.
            slot = std::max(slot, until);
        } else if (l.kind == ScriptLine::Kind::Axis) {
            const size_t p = l.player == 2 ? 1 : 0;
            // A new stick line replaces the running one outright, end frame included, so unlike a
            // button press it can shorten it.
            axisX_[p] = l.x;
            axisY_[p] = l.y;
            axisUntil_[p] = frame + l.frames - 1;
            axisActive_[p] = true;
        } else if (l.kind == ScriptLine::Kind::Key) {
            if (IsBackKey(l.name)) {
                sky::Input::PressBack();
            } else if (std::string b = VirtualButtonOfKey(l.name); !b.empty()) {
                int64_t& slot = buttonsUntil_[b];
                slot = std::max(slot, frame + l.frames - 1);
            } else {
                // Like the back key, this is a single call in the line's frame with nothing to
                // release later.
                sky::Input::NotePressed(l.name, false);
            }
        } else if (l.kind == ScriptLine::Kind::Focus) {
            sky::Display::SimulateFocus(l.x != 0);
        } else if (l.kind == ScriptLine::Kind::Tap) {
            sky::Input::Tap();
        }
    }
    // Runs once the frame's lines are merged, so each button gets a single state. An expired
    // button is set to false once and then erased; erased without that call, it would be left as
    // last set, pressed.
    for (auto it = buttonsUntil_.begin(); it != buttonsUntil_.end();) {
        bool held = it->second >= frame;
        sky::Input::SetButton(kSource, it->first, held);
        it = held ? std::next(it) : buttonsUntil_.erase(it);
    }
    for (size_t p = 0; p < 2; ++p) {
        // The first frame past a stick's end writes 0 to both axes and clears the flag; after that
        // the script stops writing them until another stick line starts.
        if (!axisActive_[p]) continue;
        bool on = axisUntil_[p] >= frame;
        sky::Input::SetAxis(kSource, p == 0 ? "Horizontal" : "Horizontal2", on ? axisX_[p] : 0.0f);
        sky::Input::SetAxis(kSource, p == 0 ? "Vertical" : "Vertical2", on ? axisY_[p] : 0.0f);
        axisActive_[p] = on;
    }
}

void ScriptPlayer::AtFrame(int64_t frame) {
    // By index: a click may emit an event that schedules more lines, which grows the list.
    for (size_t i = 0; i < pending_.size(); ++i) {
        // Copied because growth of pending_ can move its entries; the ScriptLine it points to
        // stays put in lines_. Entries are erased after the loop, so indexes don't shift during
        // it.
        const Scheduled s = pending_[i];
        if (s.frame != frame) continue;
        const ScriptLine& l = *s.line;
        switch (l.kind) {
        case ScriptLine::Kind::Click:
            if (sky::Button* b = sky::UI::FindButton(l.name)) {
                b->Click();
            } else {
                // A missing button is logged and the script goes on.
                sky::Log::Errorf("script line {}: no visible button \"{}\" to click", l.lineNo, l.name);
            }
            break;
        case ScriptLine::Kind::Text:
            sky::UI::TextEntered(l.text);
            break;
        case ScriptLine::Kind::Ads:
            AdsScriptControl(l.ads);
            break;
        case ScriptLine::Kind::Practice:
            if (std::string err = PracticeRoom::RunScript(l.practice); !err.empty())
                sky::Log::Errorf("script line {}: practice: {}", l.lineNo, err);
            break;
        case ScriptLine::Kind::Quit:
            // Set even when no engine is current, so quitAsked() still reports it. Other lines due
            // this frame still run, since the break leaves the switch and not the loop.
            quit_ = true;
            if (sky::Engine::Current()) sky::engine().RequestQuit();
            break;
        // The other kinds were handled by BeforeFrame.
        default:
            break;
        }
    }
    // Lines at or before this frame are done.
    std::erase_if(pending_, [frame](const Scheduled& s) { return s.frame <= frame; });
}
