// User-interface widgets on canvases laid out at 1280x720 and shown on the whole canvas in use
// (wider or taller, see Renderer::Width); anchors keep widgets at their edges. Canvas space has its
// origin at the bottom-left, y up (like the world); a RectTransform places a node's rectangle by
// anchors (0..1 of the parent rectangle), a pivot, an anchored position and a size delta.
// Widgets draw in hierarchy order under their canvas; canvases draw after the world, by sortingOrder.
// A node's local position, z rotation and scale also apply (views park off-screen by moving their
// node; the casino wheel turns its node). A node without a RectTransform fills its parent's rectangle.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Renderer.h"

namespace sky {

// Where a widget sits: its rectangle in its own frame (canvas units, y up, lower-left corner) and
// the map from that frame to canvas space (rotation, scale and translation of the node chain).
struct UIFrame {
    Rect local{0, 0, Renderer::Width(), Renderer::Height()};
    float m[6] = {1, 0, 0, 1, 0, 0}; // canvas = (m0 x + m2 y + m4, m1 x + m3 y + m5)
    Vec2 ToCanvas(Vec2 p) const { return {m[0] * p.x + m[2] * p.y + m[4], m[1] * p.x + m[3] * p.y + m[5]}; }
    Vec2 ToScreen(Vec2 p) const {
        Vec2 c = ToCanvas(p);
        return {c.x, Renderer::Height() - c.y};
    }
    Vec2 FromCanvas(Vec2 canvasPos) const; // inverse map; the origin when the frame is degenerate
    bool Contains(Vec2 canvasPos) const;
    Rect CanvasBounds() const; // axis-aligned bounds in canvas space
    float Scale() const;       // uniform scale factor (sqrt of |det|)
    float RotationDeg() const; // counter-clockwise
    // The frame of a child node laid out inside this one.
    UIFrame Child(const Node& child) const;
};

// Widgets that draw themselves on a canvas besides Image and Text (text fields, on-screen controls).
class CanvasDrawable {
public:
    virtual ~CanvasDrawable() = default;
    virtual void DrawOnCanvas(Renderer& r, const UIFrame& frame, float alpha) = 0;
};

class Canvas : public Component {
public:
    int sortingOrder = 0;
    void Reflect(Fields& f) override;
    bool IsRenderable() const override { return true; }
    bool IsCanvas() const override { return true; }
    int SortingOrder() const override { return sortingOrder; }
    void Render(RenderContext& ctx) override; // draws its subtree
};

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    void Reflect(Fields& f) override;
    // The rectangle in canvas space (x, y = lower-left), with ancestors' rectangles and scales.
    Rect WorldRect() const;
    Vec2 size() const;
};
// The frame of any node under a canvas (a root node is the whole canvas).
UIFrame FrameOf(const Node* n);

// Alpha of a whole subtree; interactable / blocksRaycasts gate the buttons below it.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    void Reflect(Fields& f) override;
};

// Base of drawn widgets.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    void Reflect(Fields& f) override;
    // Combined alpha of every CanvasGroup above.
    float EffectiveAlpha() const;
};

class Image : public Graphic {
public:
    enum class Shape { Rect, RoundRect, Circle, Sprite, Gem }; // Gem: the diamond currency's icon
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    Shape shape = Shape::Rect;
    std::string sprite; // asset path of a PNG ("UI/MenuAvatar/Veske"); sets shape = Sprite
    float cornerRadius = 8;
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;     // 0 = left/bottom, 1 = right/top
    bool grayscale = false; // the shared grey-out material
    bool preserveAspect = false;
    Color outline = Color::clear();
    // Radial360 origins run clockwise from the bottom: 0 bottom, 1 right, 2 top, 3 left.
    void SetSprite(const std::string& assetPath);
    void Reflect(Fields& f) override;
    void Draw(Renderer& r, Rect screenRect, float alpha); // an unrotated draw at a screen rectangle
    void Draw(Renderer& r, const UIFrame& frame, float alpha,
              Color tint = Color::white()); // called by Canvas
    const Texture* texture();               // the loaded sprite, nullptr for shapes or a missing image
private:
    std::shared_ptr<Texture> tex_;
    std::string loaded_;
};

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 28;
    bool bold = false;
    HAlign align = HAlign::Center;
    VAlign valign = VAlign::Middle;
    Color shadow = Color::clear();
    // When above 0: a text too large for its box is drawn smaller, one unit at a time, down to
    // this size (a long name, a long translation), at the largest size where its lines need no
    // word wrap if there is one. 0 keeps fontSize whatever the text.
    float minFontSize = 0;
    void Reflect(Fields& f) override;
    void Draw(Renderer& r, const UIFrame& frame, float alpha,
              Color tint = Color::white()); // called by Canvas
    // The lines the text breaks into within `width` canvas units (explicit newlines and word wrap),
    // at `size` (fontSize when not given).
    const std::vector<std::string>& Lines(Renderer& r, float width, float size = -1);
    // The size the text is drawn at in a box of `box` canvas units (see minFontSize).
    float FittedSize(Renderer& r, Vec2 box);
    // Whether the text, at its fitted size, stays inside a box of `box` canvas units.
    bool FitsIn(Renderer& r, Vec2 box);

private:
    std::vector<std::string> lines_;
    std::string wrappedText_;
    float wrappedWidth_ = -1, wrappedSize_ = 0;
    bool wrappedBold_ = false;
    // The last layout drawn (fitted size and line height) and what it was made for: a text that
    // does not change is not measured again every frame.
    struct Layout {
        std::string text;
        Vec2 box{-1, -1};
        float fontSize = 0, minFontSize = 0, scale = 0;
        bool bold = false;
        const Renderer* renderer = nullptr;
        float size = 0, lineH = 0;
    } layout_;
};

class Button : public Component {
public:
    Button();
    ~Button() override;
    bool interactable = true;
    std::string handler; // layout's "onClick": the handler name the screen binds
    // Keyboard and pad focus: the primary button takes the focus when its screen appears; a
    // button that is not navigable is left to the pointer (the fight's own pause button).
    bool primary = false;
    bool navigable = true;
    Color normalTint = Color::white(), pressedTint{0.8f, 0.8f, 0.8f, 1}, disabledTint{0.55f, 0.55f, 0.55f, 1};
    std::vector<std::function<void()>> onClick;
    void AddListener(std::function<void()> fn) { onClick.push_back(std::move(fn)); }
    void RemoveAllListeners() { onClick.clear(); }
    // Taps the button as a pointer would (tests, scripts); false when not clickable now.
    bool Click();
    bool IsClickable() const; // active, interactable, and no CanvasGroup above blocks it
    bool pressed = false;
    void Reflect(Fields& f) override;
};

// A one-line text field: a tap focuses it, typed text is appended, Backspace edits, Enter or a tap
// elsewhere ends the edit. It draws its text (or the greyed placeholder) and a caret.
class TextInput : public Component, public CanvasDrawable {
public:
    std::string text, placeholder;
    int characterLimit = 0; // 0 = none; counted in characters, not bytes
    float fontSize = 28;
    Color textColor = Color::white();
    bool focused = false;
    std::function<void(const std::string&)> onValueChanged, onEndEdit;
    void Reflect(Fields& f) override;
    void OnDisable() override; // ends the edit
    void DrawOnCanvas(Renderer& r, const UIFrame& frame, float alpha) override;
};

// A skeletal puppet drawn inside a canvas, in the canvas's order and alpha: the pose of the
// SkeletonAnimation on the same node (set it to drawInWorld false), its origin at the bottom centre
// of the node's rectangle plus `offset`, `scale` canvas units per skeleton unit. `aura`, when not
// clear, is a soft glow behind the body.
class UIPuppet : public Component, public CanvasDrawable {
public:
    float scale = 1;
    Vec2 offset{0, 0};
    Color aura = Color::clear();
    bool flipX = false; // faces left
    void Reflect(Fields& f) override;
    void DrawOnCanvas(Renderer& r, const UIFrame& frame, float alpha) override;
};

// Pointer events for widgets that need more than a click (the on-screen stick, sliders).
class PointerHandler : public Component {
public:
    virtual void OnPointerDown(int pointerId, Vec2 canvasPos) {
        (void)pointerId;
        (void)canvasPos;
    }
    virtual void OnDrag(int pointerId, Vec2 canvasPos) {
        (void)pointerId;
        (void)canvasPos;
    }
    virtual void OnPointerUp(int pointerId, Vec2 canvasPos) {
        (void)pointerId;
        (void)canvasPos;
    }
};

// A horizontal slider from minValue to maxValue in steps of `step`: dragged with the pointer, or
// moved by left / right while it has the keyboard or pad focus. It draws its track, fill and knob.
class Slider : public PointerHandler, public CanvasDrawable {
public:
    Slider();
    ~Slider() override;
    float value = 100, minValue = 0, maxValue = 100, step = 5;
    bool interactable = true;
    Color fill{0.25f, 0.66f, 0.96f, 1}, track{0.14f, 0.19f, 0.32f, 1};
    std::function<void(float)> onValueChanged;
    // Clamps and snaps to the step; calls onValueChanged when the value changed and notify is set.
    void SetValue(float v, bool notify = true);
    void Nudge(int steps); // keyboard / pad
    bool IsUsable() const;
    void Reflect(Fields& f) override;
    void OnPointerDown(int pointerId, Vec2 canvasPos) override;
    void OnDrag(int pointerId, Vec2 canvasPos) override;
    void DrawOnCanvas(Renderer& r, const UIFrame& frame, float alpha) override;

private:
    void Follow(Vec2 canvasPos);
};

namespace UI {
// Menu navigation without a mouse. Once a frame, after input is sampled, the engine calls
// Navigate(): the virtual buttons "UI_UP", "UI_DOWN", "UI_LEFT", "UI_RIGHT" move the focus to the
// nearest reachable button in that direction, "UI_OK" presses it (left / right move a focused
// slider). Reachable: navigable, clickable, on screen, and not covered by a dialog above it. The
// focus starts on the primary button of what is on top, moves on when its widget goes away, and
// is drawn as a bright frame while the keyboard or a pad is in use; the mouse or a touch hides it.
void Navigate();
Component* FocusedWidget(); // a Button or a Slider, nullptr when none
// While paused (a screen waiting for a key to bind) the keys move and press nothing.
void PauseNavigation(bool paused);
bool FocusVisible();
void SetFocusedWidget(Component* widget); // shows the focus on it (tests, screens)
// A panel that opens over its screen (not a dialog, which takes the focus by covering the screen)
// moves the focus to its widget; the widget that had it gets it back when the panel goes away.
// Whether the focus frame shows does not change.
void TakeFocus(Component* widget);
// The widgets Navigate() may focus now, in drawing order (tests).
std::vector<Component*> NavigableWidgets();
// The widget Navigate() would move to from `from` in direction (dx, dy) (canvas space, y up).
Component* NextInDirection(Component* from, Vec2 direction);
// Finds the visible, clickable button whose handler or node name is `name` (script taps).
Button* FindButton(const std::string& name);
// Delivers pointer input (canvas coordinates) to the topmost raycast target; called by the engine.
// Returns false when no raycast target took the press (the backend counts it as a screen tap).
bool PointerDown(int pointerId, Vec2 canvasPos);
void PointerMove(int pointerId, Vec2 canvasPos);
void PointerUp(int pointerId, Vec2 canvasPos);
// The node of the topmost raycast target at a canvas point, nullptr when none.
Node* RaycastAt(Vec2 canvasPos);
// On a touch screen a press meant for a small button or slider may land beside it: each one takes
// presses within a thumb-sized area around its centre (`units` on a side; 0, the default, turns
// this off) wherever nothing else that can be pressed lies. The backends set it for touch and for
// small screens.
void SetTouchTarget(float units);
float TouchTarget();
// The area a button or slider takes presses in: its bounds grown to the touch target.
Rect TouchArea(const UIFrame& frame);
// Text editing of the focused TextInput. Text typed while none has focus (a script) goes to the
// topmost text field a player could tap, which takes the focus.
void TextEntered(const std::string& utf8);
void TextBackspace();
void TextSubmit(); // ends the edit (Enter)
TextInput* FocusedTextInput();
void Focus(TextInput* input); // nullptr ends the current edit
// Forgets pointer captures and focus (a new engine, tests).
void Reset();
} // namespace UI

} // namespace sky
