// Keyboard and pad focus over the UI, and the slider widget.
#include <algorithm>
#include <cmath>

#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/EngineInternal.h"
#include "platform/Fields.h"
#include "platform/Input.h"
#include "platform/UI.h"
#include "platform/UIInternal.h"

namespace sky {

using namespace uidetail;

namespace {

struct FocusState {
    Ref<Component> widget;
    bool visible = true;
    int64_t assignedFrame = -1000;
    std::string heldDir;
    bool paused = false;
    int heldFrames = 0;
    // The last time the focused widget's centre was found to be its own (no other widget over it):
    // the hit test walks every canvas, and its answer holds while the scenes stay as they were
    // and the widget stays where it was. It is worked out again at least every kRecheckFrames for
    // what moves without changing the scenes (a panel sliding over the widget).
    uint64_t hitEpoch = 0;
    Component* hitWidget = nullptr;
    Vec2 hitAt;
    int64_t hitFrame = -1000;
    // The widgets the focus was on before the screens, dialogs and panels it moved into, the last
    // one last: when the focus loses its widget it goes back to the latest of them that can take
    // it again (Back from a page lands on the button that opened it), else to the primary.
    std::vector<Ref<Component>> openers;
};
constexpr size_t kMaxOpeners = 16;
constexpr int64_t kRecheckFrames = 15;
FocusState& F() {
    static FocusState f;
    return f;
}

// Frames after the focus lands on a new screen during which "press" is ignored: a player still
// mashing ATK as a fight ends does not press the result screen's first button by accident.
constexpr int kSettleFrames = 5;
// A held direction repeats after this many frames, then every kRepeatEvery frames.
constexpr int kRepeatAfter = 12, kRepeatEvery = 4;

Node* WidgetNode(Component* c) {
    return c && !c->IsDestroyed() ? c->node() : nullptr;
}

Component* HandlerAt(Vec2 pos) {
    for (Node* n = UI::RaycastAt(pos); n; n = n->parent()) {
        for (auto& c : n->components()) {
            if (!c->enabled()) continue;
            if (ComponentCast<PointerHandler>(c.get()) || ComponentCast<Button>(c.get()) ||
                ComponentCast<TextInput>(c.get()))
                return c.get();
        }
    }
    return nullptr;
}

struct Candidate {
    Component* widget;
    Rect bounds;
    bool primary;
};

Vec2 Centre(const Rect& r) {
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

// The widget node `n` offers the focus, under its groups' state `s` and with its canvas rectangle
// `r`: its first Button when that is enabled, navigable and clickable, else a usable Slider.
// nullptr when it offers none, or is hidden, empty, parked off-screen (a view being set up) or
// covered by a dialog or panel above it. `primary` (when given) tells whether it is the screen's
// primary button.
Component* Offered(Node* n, const GroupState& s, const Rect& r, bool* primary, bool coverKnownClear = false) {
    if (s.alpha <= 0.01f || !s.interactable || !s.blocksRaycasts) return nullptr;
    Component* w = nullptr;
    bool isPrimary = false;
    if (auto* b = n->GetComponent<Button>(); b && b->enabled() && b->navigable && b->IsClickable()) {
        w = b;
        isPrimary = b->primary;
    } else if (auto* sl = n->GetComponent<Slider>(); sl && sl->IsUsable()) {
        w = sl;
    }
    if (!w) return nullptr;
    const Rect screen{0, 0, Renderer::Width(), Renderer::Height()};
    if (r.w <= 1 || r.h <= 1 || r.x >= screen.w || r.y >= screen.h || r.x + r.w <= 0 || r.y + r.h <= 0)
        return nullptr;
    Vec2 c = Centre(r);
    if (c.x < 0 || c.y < 0 || c.x > screen.w || c.y > screen.h) return nullptr;
    if (!coverKnownClear && HandlerAt(c) != w) return nullptr;
    if (primary) *primary = isPrimary;
    return w;
}

// Into `out` (cleared first): navigation asks every frame, so its lists are kept between frames.
void Collect(std::vector<Candidate>& out) {
    out.clear();
    static auto& canvases = *new std::vector<Canvas*>; // never destroyed (navigation may run at exit)
    Canvases(canvases);
    for (Canvas* cv : canvases) {
        Walk(
            cv->node(),
            [&](Node* n, const UIFrame& f, const GroupState& s) {
                bool primary = false;
                Rect r = f.CanvasBounds();
                if (Component* w = Offered(n, s, r, &primary)) out.push_back({w, r, primary});
            },
            true);
    }
}

// Whether `w` is one of Collect()'s candidates, worked out from the widget alone (the same rules,
// without walking every canvas): on a frame with no navigation key this is all Navigate needs to
// know, and a fight has no keys for the menus most of the time.
bool StillCandidate(Component* w) {
    Node* n = WidgetNode(w);
    auto* e = Engine::Current();
    if (!n || !e) return false;
    // Active and alive up to its scene root, inside an enabled canvas, in a scene that is drawn.
    bool inCanvas = false;
    const Node* root = n;
    for (const Node* a = n; a; a = a->parent()) {
        if (!a->activeSelf() || a->IsDestroyed()) return false;
        if (auto* cv = a->GetComponent<Canvas>(); cv && cv->enabled() && !cv->IsDestroyed()) inCanvas = true;
        root = a;
    }
    Scene* scene = root->scene();
    if (!inCanvas || !scene || (scene != e->persistentScene() && scene != e->activeScene())) return false;
    const Rect r = FrameOf(n).CanvasBounds();
    const Vec2 c = Centre(r);
    FocusState& f = F();
    const int64_t frame = Time().frameCount;
    const bool clear = f.hitEpoch == detail::CanvasEpoch() && f.hitWidget == w && f.hitAt.x == c.x &&
                       f.hitAt.y == c.y && frame >= f.hitFrame && frame - f.hitFrame < kRecheckFrames;
    if (Offered(n, StateOf(n), r, nullptr, clear) != w) return false;
    if (!clear) {
        f.hitEpoch = detail::CanvasEpoch();
        f.hitWidget = w;
        f.hitAt = c;
        f.hitFrame = frame;
    }
    return true;
}

const Candidate* Find(const std::vector<Candidate>& all, Component* w) {
    for (const auto& c : all)
        if (c.widget == w) return &c;
    return nullptr;
}

// Geometric choice: among the widgets lying ahead in the direction, the one with the smallest
// distance along it plus twice the sideways offset (so the row or column the player aims at wins
// over a closer widget off to the side). Distances are between rectangle edges where the
// rectangles overlap sideways, so a wide button is reached from any widget under it.
Component* Pick(const std::vector<Candidate>& all, const Candidate& from, Vec2 dir) {
    Vec2 c0 = Centre(from.bounds);
    Component* best = nullptr;
    float bestScore = 1e30f;
    for (const auto& c : all) {
        if (c.widget == from.widget) continue;
        Vec2 d = Centre(c.bounds) - c0;
        float along = d.x * dir.x + d.y * dir.y;
        if (along <= 1) continue;
        float side = std::fabs(d.x * dir.y - d.y * dir.x);
        // Sideways overlap of the two rectangles (measured across the direction).
        float lo0, hi0, lo1, hi1;
        if (dir.x != 0) {
            lo0 = from.bounds.y, hi0 = from.bounds.y + from.bounds.h, lo1 = c.bounds.y,
            hi1 = c.bounds.y + c.bounds.h;
        } else {
            lo0 = from.bounds.x, hi0 = from.bounds.x + from.bounds.w, lo1 = c.bounds.x,
            hi1 = c.bounds.x + c.bounds.w;
        }
        if (std::min(hi0, hi1) > std::max(lo0, lo1)) side = 0;
        float score = along + 2 * side;
        if (score < bestScore) {
            bestScore = score;
            best = c.widget;
        }
    }
    return best;
}

void RememberOpener(Component* w) {
    if (!w || w->IsDestroyed()) return;
    auto& o = F().openers;
    if (!o.empty() && o.back().get() == w) return;
    o.push_back(Ref<Component>(w));
    if (o.size() > kMaxOpeners) o.erase(o.begin());
}

// The latest opener that is a candidate again; it and every later one leave the list (a dialog's
// buttons remembered on the way back must not pull the focus when the dialog opens again).
const Candidate* ReturnTo(std::vector<Candidate>& all) {
    auto& o = F().openers;
    for (size_t i = o.size(); i-- > 0;) {
        if (const Candidate* c = Find(all, o[i].get())) {
            o.resize(i);
            return c;
        }
    }
    return nullptr;
}

const Candidate* Initial(const std::vector<Candidate>& all) {
    const Candidate* found = nullptr;
    for (const auto& c : all)
        if (c.primary) found = &c; // the last in drawing order: the one on top
    if (found) return found;
    // No primary: the widget nearest the top-left of the topmost layer reached.
    for (const auto& c : all) {
        if (!found) {
            found = &c;
            continue;
        }
        Vec2 a = Centre(c.bounds), b = Centre(found->bounds);
        if (a.y > b.y + 1 || (std::fabs(a.y - b.y) <= 1 && a.x < b.x)) found = &c;
    }
    return found;
}

bool DirectionDown(const char* name) {
    FocusState& f = F();
    if (Input::GetButtonDown(name)) {
        f.heldDir = name;
        f.heldFrames = 0;
        return true;
    }
    if (Input::GetButton(name) && f.heldDir == name) {
        ++f.heldFrames;
        return f.heldFrames >= kRepeatAfter && (f.heldFrames - kRepeatAfter) % kRepeatEvery == 0;
    }
    return false;
}

// False when no Button or Slider could be a candidate at all: none is enabled (and navigable) on
// an active node. A fight's own buttons are not navigable, so during a fight this is false and
// Navigate need not walk the canvases every frame.
bool AnyFocusable() {
    for (Component* w : FocusableWidgets()) {
        if (w->IsDestroyed() || !w->enabled() || !w->node() || !w->node()->activeInHierarchy()) continue;
        if (auto* b = ComponentCast<Button>(w)) {
            if (b->navigable && b->interactable) return true;
        } else if (auto* sl = ComponentCast<Slider>(w); sl && sl->interactable) {
            return true;
        }
    }
    return false;
}

} // namespace

namespace uidetail {

std::vector<Component*>& FocusableWidgets() {
    // Never destroyed: widgets still alive while the program exits may leave it late.
    static auto* all = new std::vector<Component*>;
    return *all;
}

void PointerUsed() {
    F().visible = false;
}
void ResetFocus() {
    F() = FocusState{};
}

void DrawFocus(Renderer& r, Node* n, const UIFrame& f, float alpha) {
    FocusState& st = F();
    if (!st.visible || WidgetNode(st.widget.get()) != n || alpha <= 0.01f) return;
    float sc = f.Scale();
    Rect L = f.local;
    float pad = 6;
    Rect outer{L.x - pad, L.y - pad, L.w + 2 * pad, L.h + 2 * pad};
    float radius = std::min(18.0f, std::min(outer.w, outer.h) * 0.5f);
    // A bright cyan frame on a dark edge, readable on the yellow, blue and red buttons alike; it
    // breathes a little so the eye finds it.
    float pulse = 0.8f + 0.2f * std::sin(Time().unscaledTime * 6.0f);
    Outline(r, f, RoundRectPoly(outer, radius, sc), 10, Color(0.02f, 0.03f, 0.08f, 0.8f * alpha));
    Outline(r, f, RoundRectPoly(outer, radius, sc), 5, Color(0.35f, 0.95f, 1.0f, pulse * alpha));
}

} // namespace uidetail

namespace UI {

std::vector<Component*> NavigableWidgets() {
    std::vector<Candidate> all;
    Collect(all);
    std::vector<Component*> out;
    for (auto& c : all)
        out.push_back(c.widget);
    return out;
}

Component* NextInDirection(Component* from, Vec2 direction) {
    std::vector<Candidate> all;
    Collect(all);
    const Candidate* c = Find(all, from);
    if (!c) return nullptr;
    return Pick(all, *c, direction);
}

Component* FocusedWidget() {
    Component* w = F().widget.get();
    return w && !w->IsDestroyed() ? w : nullptr;
}

bool FocusVisible() {
    return F().visible;
}

void SetFocusedWidget(Component* widget) {
    F().widget = Ref<Component>(widget);
    F().visible = true;
}

void TakeFocus(Component* widget) {
    FocusState& f = F();
    if (!widget || f.widget.get() == widget) return;
    RememberOpener(FocusedWidget());
    f.widget = Ref<Component>(widget);
    f.assignedFrame = Time().frameCount;
}

void PauseNavigation(bool paused) {
    F().paused = paused;
}

void Navigate() {
    FocusState& f = F();
    if (f.paused) return;
    bool up = DirectionDown("UI_UP"), down = DirectionDown("UI_DOWN"), left = DirectionDown("UI_LEFT"),
         right = DirectionDown("UI_RIGHT");
    bool ok = Input::GetButtonDown("UI_OK");
    bool any = up || down || left || right || ok;
    if (!any && FocusedTextInput()) return;
    if (!any && StillCandidate(FocusedWidget())) return;     // the focus stays where it is
    if (!any && !FocusedWidget() && !AnyFocusable()) return; // nothing could take it

    static auto& all = *new std::vector<Candidate>;
    Collect(all);
    const Candidate* cur = Find(all, FocusedWidget());
    int64_t frame = Time().frameCount;
    if (!cur) {
        // What had the focus went away (a new screen, a dialog on top): back to the button that
        // opened what has just closed, else the primary of what is on top.
        RememberOpener(FocusedWidget());
        const Candidate* init = ReturnTo(all);
        if (!init) init = Initial(all);
        f.widget = Ref<Component>(init ? init->widget : nullptr);
        f.assignedFrame = frame;
        cur = init;
        if (!cur) return;
    }
    if (!any) return;
    if (!f.visible) {
        // The first key after the mouse shows where the focus is; it does not act yet.
        f.visible = true;
        return;
    }
    auto* slider = dynamic_cast<Slider*>(cur->widget);
    if (slider && (left || right)) {
        slider->Nudge(right ? 1 : -1);
        return;
    }
    Vec2 dir = up ? Vec2{0, 1} : down ? Vec2{0, -1} : left ? Vec2{-1, 0} : right ? Vec2{1, 0} : Vec2{0, 0};
    if (dir.x != 0 || dir.y != 0) {
        if (Component* next = Pick(all, *cur, dir)) f.widget = Ref<Component>(next);
        return;
    }
    if (ok && frame - f.assignedFrame >= kSettleFrames) {
        if (auto* b = dynamic_cast<Button*>(cur->widget)) {
            Input::ConsumeButton("UI_OK");
            b->Click();
        }
    }
}

} // namespace UI

// ---- slider ----

Slider::Slider() {
    FocusableWidgets().push_back(this);
}
Slider::~Slider() {
    auto& all = FocusableWidgets();
    all.erase(std::remove(all.begin(), all.end(), static_cast<Component*>(this)), all.end());
}

void Slider::Reflect(Fields& fl) {
    fl("value", value)("minValue", minValue)("maxValue", maxValue)("step", step)("interactable",
                                                                                 interactable);
    fl("fill", fill)("track", track);
}

bool Slider::IsUsable() const {
    return !IsDestroyed() && interactable && isActiveAndEnabled();
}

void Slider::SetValue(float v, bool notify) {
    if (!std::isfinite(v)) v = minValue;
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (step > 0) v = minValue + std::round((v - minValue) / step) * step;
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (v == value) return;
    value = v;
    if (notify && onValueChanged) onValueChanged(value);
}

void Slider::Nudge(int steps) {
    SetValue(value + static_cast<float>(steps) * (step > 0 ? step : 1));
}

void Slider::Follow(Vec2 canvasPos) {
    UIFrame fr = FrameOf(node());
    Vec2 p = fr.FromCanvas(canvasPos);
    Rect L = fr.local;
    float knob = L.h * 0.5f;
    float span = std::max(1.0f, L.w - 2 * knob);
    float t = std::clamp((p.x - L.x - knob) / span, 0.0f, 1.0f);
    SetValue(minValue + t * (maxValue - minValue));
}

void Slider::OnPointerDown(int, Vec2 canvasPos) {
    if (!IsUsable()) return;
    F().widget = Ref<Component>(this);
    Follow(canvasPos);
}

void Slider::OnDrag(int, Vec2 canvasPos) {
    if (IsUsable()) Follow(canvasPos);
}

void Slider::DrawOnCanvas(Renderer& r, const UIFrame& frame, float alpha) {
    Rect L = frame.local;
    if (L.w <= 2 || L.h <= 2) return;
    float sc = frame.Scale();
    float knob = L.h * 0.5f;
    float span = std::max(1.0f, L.w - 2 * knob);
    float t = maxValue > minValue ? std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f) : 0.0f;
    Rect bar{L.x + knob * 0.5f, L.y + L.h * 0.35f, L.w - knob, L.h * 0.3f};
    FillConvex(r, frame, RoundRectPoly(bar, bar.h * 0.5f, sc), track.WithAlpha(track.a * alpha));
    Rect filled{bar.x, bar.y, knob * 0.5f + t * span, bar.h};
    if (filled.w > 1)
        FillConvex(r, frame, RoundRectPoly(filled, bar.h * 0.5f, sc), fill.WithAlpha(fill.a * alpha));
    Vec2 c{L.x + knob + t * span, L.y + L.h * 0.5f};
    Rect k{c.x - knob * 0.8f, c.y - knob * 0.8f, knob * 1.6f, knob * 1.6f};
    Color kc = interactable ? Color(0.95f, 0.97f, 1, alpha) : Color(0.5f, 0.5f, 0.55f, alpha);
    FillConvex(r, frame, EllipsePoly(k, sc), kc);
}

SKY_REGISTER_COMPONENT(Slider);

} // namespace sky
