// Layout, fields, hit testing and pointer routing of the UI widgets. Drawing is in UIDraw.cpp.
#include "platform/UI.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "platform/Assets.h"
#include "platform/Bindings.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/SmallSort.h"
#include "platform/UIInternal.h"

namespace sky {

// ---- frames ----

Vec2 UIFrame::FromCanvas(Vec2 p) const {
    // Inverts the frame's 2x2 part after taking off its translation. With m = {2, 0, 0, 2, 10,
    // 20}, the canvas point (14, 26) becomes (4, 6), the determinant is 4, and the result is (2,
    // 3).
    float det = m[0] * m[3] - m[1] * m[2];
    if (std::fabs(det) < 1e-12f) return {};
    float x = p.x - m[4], y = p.y - m[5];
    return {(m[3] * x - m[2] * y) / det, (-m[1] * x + m[0] * y) / det};
}

bool UIFrame::Contains(Vec2 canvasPos) const {
    // A frame scaled flat has no inverse and FromCanvas answers (0, 0) for it, a point that may
    // well lie inside local, so such frames are ruled out before the test.
    if (std::fabs(m[0] * m[3] - m[1] * m[2]) < 1e-12f || local.w <= 0 || local.h <= 0) return false;
    return local.Contains(FromCanvas(canvasPos));
}

// The upright box around the four transformed corners. For a turned frame it is larger than the
// shape itself: a 100 x 100 square turned by 45 degrees gives about 141 x 141.
Rect UIFrame::CanvasBounds() const {
    Vec2 c[4] = {ToCanvas({local.x, local.y}), ToCanvas({local.x + local.w, local.y}),
                 ToCanvas({local.x + local.w, local.y + local.h}), ToCanvas({local.x, local.y + local.h})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The square root of the area factor, so an uneven scale gives the geometric mean: 2 by 8 yields
// 4. A mirrored frame has a negative determinant, hence the fabs.
float UIFrame::Scale() const {
    return std::sqrt(std::fabs(m[0] * m[3] - m[1] * m[2]));
}

// The angle of the frame's local x axis on the canvas; a frame mirrored in x therefore reads as
// half a turn.
float UIFrame::RotationDeg() const {
    return std::atan2(m[1], m[0]) * kRad2Deg;
}

UIFrame UIFrame::Child(const Node& child) const {
    const Rect& pr = local;
    // Without a RectTransform the child takes the parent's size and sits at its centre.
    Vec2 pivot{0.5f, 0.5f}, size{pr.w, pr.h}, at = pr.center();
    if (auto* rt = child.GetComponent<RectTransform>()) {
        Vec2 a0{pr.x + rt->anchorMin.x * pr.w, pr.y + rt->anchorMin.y * pr.h};
        Vec2 a1{pr.x + rt->anchorMax.x * pr.w, pr.y + rt->anchorMax.y * pr.h};
        pivot = rt->pivot;
        // The anchors span a part of the parent and sizeDelta is added to that span. In a parent
        // 200 wide, anchors 0 and 1 with sizeDelta.x = -20 give a width of 180; with equal anchors
        // the span is 0 and sizeDelta is the whole size.
        size = {a1.x - a0.x + rt->sizeDelta.x, a1.y - a0.y + rt->sizeDelta.y};
        at = Vec2{a0.x + (a1.x - a0.x) * pivot.x, a0.y + (a1.y - a0.y) * pivot.y} + rt->anchoredPosition;
    }
    Vec3 lp = child.localPosition();
    at += Vec2{lp.x, lp.y};
    // A negative sizeDelta can exceed the anchor span; the size stops at 0, and Contains refuses
    // such an empty rectangle.
    size = {std::max(0.0f, size.x), std::max(0.0f, size.y)};

    UIFrame out;
    // The pivot is the origin of the child's own space, so rotation and scale turn and grow the
    // child about its pivot.
    out.local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    Vec3 e = child.localEulerAngles() * kDeg2Rad, s = child.localScale();
    // Turning about x or y (a card flip, a mirrored facing) shows as a squash or flip of that axis.
    float sx = s.x * std::cos(e.y), sy = s.y * std::cos(e.x);
    float cs = std::cos(e.z), sn = std::sin(e.z);
    // Same layout as m: the x axis, the y axis, then the translation. The product below applies
    // the child's transform first and the parent's second; swapping the two would move the child
    // in the wrong space.
    float l[6] = {cs * sx, sn * sx, -sn * sy, cs * sy, at.x, at.y};
    out.m[0] = m[0] * l[0] + m[2] * l[1];
    out.m[1] = m[1] * l[0] + m[3] * l[1];
    out.m[2] = m[0] * l[2] + m[2] * l[3];
    out.m[3] = m[1] * l[2] + m[3] * l[3];
    out.m[4] = m[0] * l[4] + m[2] * l[5] + m[4];
    out.m[5] = m[1] * l[4] + m[3] * l[5] + m[5];
    return out;
}

// Builds the frame from the root down by recursion. A node without a parent gets the default
// frame, so its own transform and RectTransform are not looked at. Nothing is cached: each call
// costs one Child step per ancestor.
UIFrame FrameOf(const Node* n) {
    if (!n || !n->parent()) return UIFrame{};
    return FrameOf(n->parent()).Child(*n);
}

Rect RectTransform::WorldRect() const {
    return FrameOf(node()).CanvasBounds();
}

Vec2 RectTransform::size() const {
    Rect l = FrameOf(node()).local;
    return {l.w, l.h};
}

// ---- the canvas walk ----

namespace uidetail {

// Combines the enabled groups on n and on its ancestors: alphas multiply (0.5 inside 0.5 gives
// 0.25), and one group that switches a flag off switches it off for the whole subtree.
GroupState StateOf(const Node* n) {
    GroupState s;
    for (; n; n = n->parent())
        if (auto* g = n->GetComponent<CanvasGroup>(); g && g->enabled()) {
            s.alpha *= g->alpha;
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
        }
    return s;
}

namespace {
void WalkFrom(Node* n, const UIFrame& f, GroupState s, bool root, const Visit& visit, bool pointerOnly) {
    if (!n->activeSelf() || n->IsDestroyed()) return;
    // The root's own group is already in the state that StateOf gave to Walk; counting it again
    // would turn an alpha of 0.5 into 0.25.
    if (auto* g = n->GetComponent<CanvasGroup>(); g && g->enabled() && !root) {
        s.alpha *= g->alpha;
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
    }
    if (pointerOnly && !s.blocksRaycasts) return; // nor does anything below it
    // A parent is visited before its children and siblings in order, so a later visit lies on top
    // of an earlier one. Raycast and FindButton rely on this order.
    visit(n, f, s);
    for (Node* ch : n->children())
        WalkFrom(ch, f.Child(*ch), s, false, visit, pointerOnly);
}
} // namespace

void Walk(Node* root, const Visit& visit, bool pointerOnly) {
    // WalkFrom checks only each node's own active flag, so an inactive ancestor above the root has
    // to be caught here.
    if (!root || !root->activeInHierarchy()) return;
    WalkFrom(root, FrameOf(root), StateOf(root), true, visit, pointerOnly);
}

namespace {
void CollectCanvases(Node* n, std::vector<Canvas*>& out) {
    if (!n->activeSelf() || n->IsDestroyed()) return;
    for (auto& c : n->components())
        if (auto* cv = ComponentCast<Canvas>(c.get()); cv && cv->enabled() && !cv->IsDestroyed()) {
            // A canvas nested below this one is not listed, otherwise its nodes would be walked
            // twice. A disabled canvas does not end the search, so one beneath it can still be
            // found.
            out.push_back(cv);
            return; // it draws everything below it
        }
    for (Node* ch : n->children())
        CollectCanvases(ch, out);
}
} // namespace

void Canvases(std::vector<Canvas*>& out) {
    out.clear();
    if (auto* e = Engine::Current())
        for (Scene* s : {e->persistentScene(), e->activeScene()})
            if (s)
                for (Node* root : s->roots())
                    CollectCanvases(root, out);
    // Ascending order: Raycast reads the list from the back to meet the front canvas first, while
    // FindButton reads it from the front and keeps the last match.
    StableSortSmall(out, [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
}

} // namespace uidetail

// ---- fields ----

namespace {

template <class E>
void ReflectEnum(Fields& f, const char* key, E& value,
                 std::initializer_list<std::pair<const char*, E>> names) {
    // An absent key leaves the value as it is, so defaults survive; an unknown name also leaves it
    // unchanged, but is reported with the list of accepted names.
    if (!f.Has(key)) return;
    const Json& j = f.raw()[key];
    std::string s;
    f(key, s);
    if (!j.is_string()) return; // reported by the read above
    for (auto& [n, v] : names)
        if (s == n) {
            value = v;
            return;
        }
    std::string expected;
    for (auto& [n, v] : names)
        expected += (expected.empty() ? "" : ", ") + std::string(n);
    f.Fail(key, "unknown value \"" + s + "\" (expected one of " + expected + ")");
}

void ReflectHAlign(Fields& f, const char* key, HAlign& a) {
    ReflectEnum(f, key, a, {{"Left", HAlign::Left}, {"Center", HAlign::Center}, {"Right", HAlign::Right}});
}
void ReflectVAlign(Fields& f, const char* key, VAlign& a) {
    ReflectEnum(f, key, a, {{"Top", VAlign::Top}, {"Middle", VAlign::Middle}, {"Bottom", VAlign::Bottom}});
}

} // namespace

void Canvas::Reflect(Fields& f) {
    f("sortingOrder", sortingOrder);
}

void RectTransform::Reflect(Fields& f) {
    f("anchorMin", anchorMin)("anchorMax", anchorMax)("pivot", pivot)("anchoredPosition", anchoredPosition)(
        "sizeDelta", sizeDelta);
}

void CanvasGroup::Reflect(Fields& f) {
    f("alpha", alpha)("interactable", interactable)("blocksRaycasts", blocksRaycasts);
}

void Graphic::Reflect(Fields& f) {
    f("color", color)("raycastTarget", raycastTarget);
}

float Graphic::EffectiveAlpha() const {
    return uidetail::StateOf(node()).alpha;
}

void Image::Reflect(Fields& f) {
    Graphic::Reflect(f);
    ReflectEnum(f, "shape", shape,
                {{"Rect", Shape::Rect},
                 {"RoundRect", Shape::RoundRect},
                 {"Circle", Shape::Circle},
                 {"Sprite", Shape::Sprite},
                 {"Gem", Shape::Gem}});
    f("sprite", sprite)("cornerRadius", cornerRadius)("fillAmount", fillAmount);
    ReflectEnum(f, "fillMethod", fillMethod,
                {{"Horizontal", FillMethod::Horizontal},
                 {"Vertical", FillMethod::Vertical},
                 {"Radial360", FillMethod::Radial360}});
    f("fillOrigin", fillOrigin)("grayscale", grayscale)("preserveAspect", preserveAspect)("outline", outline);
    // A sprite path wins over whatever shape was read above.
    if (!sprite.empty()) shape = Shape::Sprite;
}

void Image::SetSprite(const std::string& assetPath) {
    sprite = assetPath;
    shape = Shape::Sprite;
}

const Texture* Image::texture() {
    if (sprite.empty()) return nullptr;
    if (loaded_ != sprite) {
        // Remembered before the load, so a missing image is tried and warned about once, not on
        // every call; another attempt comes only after the path changes.
        loaded_ = sprite;
        tex_ = Assets::LoadTexture(sprite);
        if (!tex_)
            Log::Warning("[UI] missing image \"" + sprite + "\" on " +
                         (node() ? node()->name() : std::string("?")));
    }
    return tex_.get();
}

void Text::Reflect(Fields& f) {
    Graphic::Reflect(f);
    f("text", text)("fontSize", fontSize)("bold", bold)("minFontSize", minFontSize);
    ReflectHAlign(f, "align", align);
    ReflectVAlign(f, "valign", valign);
    f("shadow", shadow);
}

Button::Button() {
    // The list holds plain pointers, so the destructor has to take the button out again or the
    // list would keep a dangling one.
    uidetail::FocusableWidgets().push_back(this);
}
Button::~Button() {
    auto& all = uidetail::FocusableWidgets();
    all.erase(std::remove(all.begin(), all.end(), static_cast<Component*>(this)), all.end());
}

void Button::Reflect(Fields& f) {
    // Layouts name the handler as "onClick"; "handler" is accepted too.
    f("interactable", interactable)("handler", handler)("onClick", handler);
    f("normalTint", normalTint)("pressedTint", pressedTint)("disabledTint", disabledTint);
    f("primary", primary)("navigable", navigable);
}

void TextInput::Reflect(Fields& f) {
    f("text", text)("placeholder", placeholder)("characterLimit",
                                                characterLimit)("fontSize", fontSize)("textColor", textColor);
}

void TextInput::OnDisable() {
    // FocusedTextInput answers null for a field that is no longer active, which may already hold
    // here; the field's own flag catches that case, so the edit still ends and typed text no
    // longer goes to it.
    if (UI::FocusedTextInput() == this || focused) UI::Focus(nullptr);
    focused = false;
}

// ---- buttons ----

bool Button::IsClickable() const {
    // The button's own flag is not enough: a group on any ancestor can also turn it off, by
    // interactable or by blocksRaycasts.
    if (IsDestroyed() || !node() || !interactable || !isActiveAndEnabled()) return false;
    auto s = uidetail::StateOf(node());
    return s.interactable && s.blocksRaycasts;
}

bool Button::Click() {
    if (!IsClickable()) return false;
    // A listener may rebind the button (or destroy it); run the listeners bound at the tap.
    auto listeners = onClick;
    for (auto& fn : listeners)
        if (fn) fn();
    return true;
}

SKY_REGISTER_COMPONENT(Canvas);
SKY_REGISTER_COMPONENT(RectTransform);
SKY_REGISTER_COMPONENT(CanvasGroup);
SKY_REGISTER_COMPONENT(Image);
SKY_REGISTER_COMPONENT(Text);
SKY_REGISTER_COMPONENT(Button);
SKY_REGISTER_COMPONENT(TextInput);
SKY_REGISTER_COMPONENT(UIPuppet);

void UIPuppet::Reflect(Fields& f) {
    f("scale", scale)("offset", offset)("aura", aura)("flipX", flipX);
}

// ---- pointer routing ----

namespace {

struct Hit {
    Node* node = nullptr;
    bool interactable = false;
};

// A graphic counts only with raycastTarget set, while buttons, pointer handlers and text fields
// count even without a graphic. Disabled components are passed over.
bool IsTarget(const Node* n) {
    for (auto& c : n->components()) {
        if (!c->enabled()) continue;
        if (auto* g = ComponentCast<const Graphic>(c.get())) {
            if (g->raycastTarget) return true;
        } else if (ComponentCast<const Button>(c.get()) || ComponentCast<const PointerHandler>(c.get()) ||
                   ComponentCast<const TextInput>(c.get())) {
            return true;
        }
    }
    return false;
}

// The least side of a pressable widget's touch area, in canvas units; 0 turns off the search for
// near misses in Raycast.
float g_touchTarget = 0;

bool Pressable(const Node* n) {
    return n->GetComponent<Button>() || n->GetComponent<Slider>();
}

Hit Raycast(Vec2 pos) {
    static auto& canvases = *new std::vector<Canvas*>; // kept between calls (navigation raycasts every frame)
    uidetail::Canvases(canvases);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Hit hit, near;
        // The order numbers tell what is drawn above what. A small button visited 5th beats a
        // panel visited 3rd under the finger, but loses to a dialog visited 9th; -1 means nothing
        // was found.
        int order = 0, hitAt = -1, nearAt = -1;
        uidetail::Walk((*it)->node(),
                       [&](Node* n, const UIFrame& f, const uidetail::GroupState& s) {
                           ++order;
                           if (!s.blocksRaycasts || !IsTarget(n)) return;
                           if (f.Contains(pos)) {
                               hit = {n, s.interactable}; // later = on top
                               hitAt = order;
                           } else if (g_touchTarget > 0 && Pressable(n) && UI::TouchArea(f).Contains(pos)) {
                               near = {n, s.interactable};
                               nearAt = order;
                           }
                       },
                       true);
        // A press beside a small button takes it when what lies under the finger is no button itself
        // (a panel, a label) and is drawn below it.
        if (near.node && nearAt > hitAt && (!hit.node || !Pressable(hit.node))) {
            // The node under the finger may be a label inside another button. That press belongs
            // to the other button, so the near one must not take it.
            bool inPressable = false;
            for (Node* p = hit.node; p && !inPressable; p = p->parent())
                inPressable = Pressable(p);
            if (!inPressable) return near;
        }
        // The first canvas with a hit ends the search, even if the node is not interactable, so a
        // dialog shields what lies on the canvases behind it.
        if (hit.node) return hit;
    }
    return {};
}

// The widget that handles a press on n: the nearest node upwards with a pointer handler, a button
// or a text field (a label inside a button presses the button).
Component* HandlerOf(Node* n) {
    for (; n; n = n->parent()) {
        for (auto& c : n->components()) {
            if (!c->enabled()) continue;
            if (ComponentCast<PointerHandler>(c.get()) || ComponentCast<Button>(c.get()) ||
                ComponentCast<TextInput>(c.get()))
                return c.get();
        }
        if (n->GetComponent<Canvas>() && !n->parent()) break;
    }
    return nullptr;
}

struct Dispatch {
    // The widget that took each pointer's press; it gets the moves and the release wherever the
    // pointer goes. It may be destroyed in between, so each use checks the reference first.
    std::map<int, Ref<Component>> captures;
    Ref<TextInput> focused;
};
Dispatch& D() {
    static Dispatch d;
    return d;
}

// Counts characters by skipping continuation bytes (10xxxxxx): the two bytes C3 A9 count as one.
size_t Utf8Length(const std::string& s) {
    size_t n = 0;
    for (unsigned char ch : s)
        n += (ch & 0xC0) != 0x80;
    return n;
}

} // namespace

namespace UI {

Node* RaycastAt(Vec2 canvasPos) {
    return Raycast(canvasPos).node;
}

void SetTouchTarget(float units) {
    g_touchTarget = std::max(0.0f, units);
}
float TouchTarget() {
    return g_touchTarget;
}
// Grows the bounds about their centre up to the touch target. With a target of 48, bounds of 20 x
// 60 become 48 x 60 and x moves left by 14.
Rect TouchArea(const UIFrame& frame) {
    Rect b = frame.CanvasBounds();
    float w = std::max(b.w, g_touchTarget), h = std::max(b.h, g_touchTarget);
    return {b.x + (b.w - w) * 0.5f, b.y + (b.h - h) * 0.5f, w, h};
}

// Returns true when the press landed on the UI, even if nothing handles it or its group is not
// interactable; false means no target lay under it.
bool PointerDown(int pointerId, Vec2 canvasPos) {
    auto& d = D();
    uidetail::PointerUsed();
    if (!IsPointing(Bindings::LastDevice())) Bindings::SetLastDevice(InputDevice::Pointer);
    if (d.captures.count(pointerId)) PointerUp(pointerId, canvasPos); // a lost release
    Hit hit = Raycast(canvasPos);
    if (!hit.node) {
        Focus(nullptr);
        return false;
    }
    Component* h = HandlerOf(hit.node);
    // The old field ends its edit before the new widget hears of the press, so its onEndEdit runs
    // first.
    if (d.focused.get() && h != d.focused.get()) Focus(nullptr);
    if (!h || !hit.interactable) return true;
    if (auto* ph = dynamic_cast<PointerHandler*>(h)) {
        d.captures[pointerId] = Ref<Component>(ph);
        ph->OnPointerDown(pointerId, canvasPos);
    } else if (auto* b = dynamic_cast<Button*>(h)) {
        if (b->IsClickable()) {
            b->pressed = true;
            d.captures[pointerId] = Ref<Component>(b);
        }
    } else if (auto* t = dynamic_cast<TextInput*>(h)) {
        Focus(t);
    }
    return true;
}

void PointerMove(int pointerId, Vec2 canvasPos) {
    auto& d = D();
    auto it = d.captures.find(pointerId);
    if (it == d.captures.end()) return;
    Component* c = it->second.get();
    if (!c || c->IsDestroyed()) {
        d.captures.erase(it);
        return;
    }
    if (auto* ph = dynamic_cast<PointerHandler*>(c))
        ph->OnDrag(pointerId, canvasPos);
    else if (auto* b = dynamic_cast<Button*>(c)) {
        Hit hit = Raycast(canvasPos);
        // Sliding off only clears the pressed look; the capture stays, so sliding back sets it
        // again.
        b->pressed = hit.node && HandlerOf(hit.node) == b && b->IsClickable();
    }
}

void PointerUp(int pointerId, Vec2 canvasPos) {
    auto& d = D();
    auto it = d.captures.find(pointerId);
    if (it == d.captures.end()) return;
    Component* c = it->second.get();
    // Dropped before any callback runs, so a callback that resets or starts a press finds no stale
    // capture and cannot invalidate the iterator in use here.
    d.captures.erase(it);
    if (!c || c->IsDestroyed()) return;
    if (auto* ph = dynamic_cast<PointerHandler*>(c)) {
        ph->OnPointerUp(pointerId, canvasPos);
    } else if (auto* b = dynamic_cast<Button*>(c)) {
        // Cleared before Click, since a listener may destroy the button.
        b->pressed = false;
        // A click needs the release over the same button (sliding off cancels it).
        Hit hit = Raycast(canvasPos);
        if (hit.node && HandlerOf(hit.node) == b) b->Click();
    }
}

Button* FindButton(const std::string& name) {
    Button* found = nullptr;
    const Rect screen{0, 0, Renderer::Width(), Renderer::Height()};
    // A list of its own, because the Raycast calls inside the walk refill the static one.
    std::vector<Canvas*> canvases;
    uidetail::Canvases(canvases);
    for (Canvas* cv : canvases) {
        uidetail::Walk(cv->node(), [&](Node* n, const UIFrame& f, const uidetail::GroupState& s) {
            for (Button* b : n->GetComponents<Button>()) {
                if (b->handler != name && n->name() != name) continue;
                if (s.alpha <= 0.001f || !b->IsClickable()) continue;
                Rect r = f.CanvasBounds();
                bool onScreen =
                    r.w > 0 && r.h > 0 && r.x < screen.w && r.y < screen.h && r.x + r.w > 0 && r.y + r.h > 0;
                if (!onScreen) continue; // parked off-screen (a view being set up)
                // A tap lands at the centre: it must reach this button, not a dialog above it.
                Hit hit = Raycast(f.ToCanvas(f.local.center()));
                // Canvases and nodes come from back to front, so the last match kept is the
                // topmost.
                if (hit.node && HandlerOf(hit.node) == b) found = b;
            }
        });
    }
    return found;
}

TextInput* FocusedTextInput() {
    TextInput* t = D().focused.get();
    return (t && !t->IsDestroyed() && t->isActiveAndEnabled()) ? t : nullptr;
}

void Focus(TextInput* input) {
    auto& d = D();
    TextInput* old = d.focused.get();
    if (old == input) return;
    // Moved before onEndEdit runs: a listener that calls Focus itself then sees the new state, and
    // the old field is not ended twice.
    d.focused = Ref<TextInput>(input);
    if (old && !old->IsDestroyed()) {
        old->focused = false;
        if (old->onEndEdit) old->onEndEdit(old->text);
    }
    if (input) input->focused = true;
}

namespace {
// The topmost text field a player could tap, for text typed by scripts without a tap first.
TextInput* VisibleTextInput() {
    TextInput* found = nullptr;
    std::vector<Canvas*> canvases;
    uidetail::Canvases(canvases);
    for (Canvas* cv : canvases)
        uidetail::Walk(cv->node(), [&](Node* n, const UIFrame& f, const uidetail::GroupState& s) {
            auto* t = n->GetComponent<TextInput>();
            if (!t || !t->enabled() || s.alpha <= 0.001f || !s.interactable || !s.blocksRaycasts) return;
            // As in FindButton, a field covered at its centre does not count, because a tap there
            // would not reach it.
            Hit hit = Raycast(f.ToCanvas(f.local.center()));
            if (hit.node && HandlerOf(hit.node) == t) found = t;
        });
    return found;
}
} // namespace

void TextEntered(const std::string& utf8) {
    TextInput* t = FocusedTextInput();
    if (!t && (t = VisibleTextInput())) Focus(t);
    if (!t) return;
    std::string before = t->text;
    size_t count = Utf8Length(t->text);
    for (size_t i = 0; i < utf8.size();) {
        auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the length of the character: E2 shifted right by 4 is E, so three
        // bytes. A byte that cannot start a character is taken alone, so the loop still moves on.
        size_t len = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 1;
        // A character cut off at the end of the input must not reach past it.
        len = std::min(len, utf8.size() - i);
        bool control = lead < 0x20 || lead == 0x7F;
        if (!control) {
            // The limit counts characters, not bytes, and 0 or less means no limit. Once it is
            // reached the rest of the input is dropped.
            if (t->characterLimit > 0 && count >= static_cast<size_t>(t->characterLimit)) break;
            t->text.append(utf8, i, len);
            ++count;
        }
        i += len;
    }
    // Told once per call, however many characters came in, and not at all if none was accepted.
    if (t->text != before && t->onValueChanged) t->onValueChanged(t->text);
}

void TextBackspace() {
    TextInput* t = FocusedTextInput();
    if (!t || t->text.empty()) return;
    // Steps back over continuation bytes to the start of the last character. For the bytes 61 C3
    // A9, end goes from 2 to 1 and the erase leaves 61; removing only the last byte would leave
    // broken UTF-8.
    size_t end = t->text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(t->text[end]) & 0xC0) == 0x80)
        --end;
    t->text.erase(end);
    if (t->onValueChanged) t->onValueChanged(t->text);
}

void TextSubmit() {
    // Ending the focus is what submits: Focus calls the field's onEndEdit with its text.
    Focus(nullptr);
}

void Reset() {
    uidetail::ResetFocus();
    // Captures and focus are forgotten silently: no OnPointerUp, click or onEndEdit is sent.
    D().captures.clear();
    D().focused = Ref<TextInput>();
}

} // namespace UI

} // namespace sky
