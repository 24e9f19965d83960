// Virtual controls: per-source values combined into one sampled frame record.
#include "platform/Input.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "platform/Bindings.h"

namespace sky {

namespace {
struct State {
    std::map<std::string, std::map<std::string, float>> axes;   // source -> axis -> value
    std::map<std::string, std::map<std::string, bool>> buttons; // source -> button -> held
    // Buttons that went down since the last sample, even if already let go again: a press and a
    // release inside one frame (a fast tap) still counts as one frame held.
    std::map<std::string, bool> pressedSince;
    bool pendingBack = false, pendingTap = false;
    std::string pendingKey, pendingPad, key, pad;
    std::optional<InputFrame> injected;
    InputFrame cur, prev;
    // Whether each frame was combined from the sources: then its keys are theirs (sources only
    // ever gain keys), and the next combination can reuse its map nodes instead of allocating.
    bool curCombined = false, prevCombined = false;
    std::set<std::string> heldOff; // fight buttons that count again once released
    int pads = 0;
    bool holdSamples = false;
    int heldSamples = 0;
};
State& S() {
    static State s;
    return s;
}
bool Held(const InputFrame& f, const std::string& name) {
    auto it = f.buttons.find(name);
    return it != f.buttons.end() && it->second;
}
} // namespace

float Input::GetAxis(const std::string& name) {
    auto it = S().cur.axes.find(name);
    return it == S().cur.axes.end() ? 0.0f : it->second;
}
// Buttons are kept under their actions' present names; a layout, a script or a recording may
// still give the stored one (Bindings::Action::stored).
bool Input::IsButtonName(const std::string& name) {
    const auto& buttons = Bindings::ButtonActions();
    return std::find(buttons.begin(), buttons.end(), Bindings::ActionNamed(name)) != buttons.end();
}

bool Input::GetButton(const std::string& name) {
    return Held(S().cur, Bindings::ActionNamed(name));
}
bool Input::GetButtonDown(const std::string& name) {
    const std::string& n = Bindings::ActionNamed(name);
    return Held(S().cur, n) && !Held(S().prev, n);
}
bool Input::GetButtonUp(const std::string& name) {
    const std::string& n = Bindings::ActionNamed(name);
    return !Held(S().cur, n) && Held(S().prev, n);
}
bool Input::GetBackKeyDown() {
    return S().cur.back;
}
bool Input::GetScreenTap() {
    return S().cur.tap;
}

void Input::SetAxis(const std::string& source, const std::string& axis, float value) {
    S().axes[source][axis] = std::isfinite(value) ? value : 0.0f;
}
void Input::SetButton(const std::string& source, const std::string& button, bool held) {
    const std::string& name = Bindings::ActionNamed(button);
    bool& slot = S().buttons[source][name];
    if (held && !slot) S().pressedSince[name] = true;
    slot = held;
}
void Input::PressBack() {
    S().pendingBack = true;
}
void Input::Tap() {
    S().pendingTap = true;
}
void Input::ConsumeBack() {
    S().cur.back = false;
}
void Input::ConsumeButton(const std::string& name) {
    // Seen as held in the previous frame too, so it does not count as going down again.
    const std::string& n = Bindings::ActionNamed(name);
    if (Held(S().cur, n)) S().prev.buttons[n] = true;
}
void Input::HoldUntilReleased() {
    State& s = S();
    for (const std::string& b : Bindings::ButtonActions())
        if (Held(s.cur, b)) {
            s.heldOff.insert(b);
            s.cur.buttons[b] = false;
        }
}
void Input::SetPadsConnected(int count) {
    S().pads = count;
}
int Input::PadsConnected() {
    return S().pads;
}
void Input::NotePressed(const std::string& name, bool pad) {
    (pad ? S().pendingPad : S().pendingKey) = name;
}
std::string Input::PressedKey() {
    return S().key;
}
std::string Input::PressedPad() {
    return S().pad;
}

void Input::HoldSamples(bool held) {
    S().holdSamples = held;
    S().heldSamples = 0;
}

void Input::Sample() {
    State& s = S();
    if (s.holdSamples) {
        if (s.heldSamples++ > 0) {
            s.prev = s.cur;
            s.prevCombined = false;
            s.cur.back = s.cur.tap = false;
        }
        return;
    }
    // The frame before last becomes this frame's storage: swapping keeps both maps' nodes.
    std::swap(s.prev, s.cur);
    std::swap(s.prevCombined, s.curCombined);
    if (s.injected) {
        s.cur = *s.injected;
        s.injected.reset();
        s.curCombined = false;
    } else {
        InputFrame& f = s.cur;
        if (!s.curCombined) f = InputFrame{};
        for (auto& [name, v] : f.axes)
            v = 0;
        for (auto& [name, held] : f.buttons)
            held = false;
        for (auto& [source, axes] : s.axes)
            for (auto& [name, v] : axes) {
                float& slot = f.axes[name];
                if (std::fabs(v) > std::fabs(slot)) slot = v;
            }
        for (auto& [name, v] : f.axes)
            v = std::fmax(-1.0f, std::fmin(1.0f, v));
        for (auto& [source, buttons] : s.buttons)
            for (auto& [name, held] : buttons) {
                bool& slot = f.buttons[name];
                slot = slot || held;
            }
        for (auto& [name, pressed] : s.pressedSince)
            if (pressed) f.buttons[name] = true;
        f.back = s.pendingBack;
        f.tap = s.pendingTap;
        s.curCombined = true;
        // A recorded frame already had this applied when it was recorded, so only live input.
        for (auto it = s.heldOff.begin(); it != s.heldOff.end();) {
            bool& held = f.buttons[*it];
            if (held) {
                held = false;
                ++it;
            } else {
                it = s.heldOff.erase(it);
            }
        }
    }
    for (auto& [name, pressed] : s.pressedSince)
        pressed = false;
    s.pendingBack = false;
    s.pendingTap = false;
    s.key = std::move(s.pendingKey);
    s.pad = std::move(s.pendingPad);
    s.pendingKey.clear();
    s.pendingPad.clear();
}

const InputFrame& Input::current() {
    return S().cur;
}
void Input::InjectFrame(const InputFrame& f) {
    InputFrame& in = S().injected.emplace(f);
    for (auto it = in.buttons.begin(); it != in.buttons.end();) {
        const std::string& name = Bindings::ActionNamed(it->first);
        if (name == it->first) {
            ++it;
            continue;
        }
        in.buttons[name] = in.buttons[name] || it->second;
        it = in.buttons.erase(it);
    }
}
void Input::Reset() {
    S() = State{};
}

} // namespace sky
