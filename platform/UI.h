// User-interface widgets on canvases with a 1280x720 reference resolution. Canvas space has its
// origin at the bottom-left, y up (like the world); a RectTransform places a node's rectangle by
// anchors (0..1 of the parent rectangle), a pivot, an anchored position and a size delta.
// Widgets draw in hierarchy order under their canvas; canvases draw after the world, by sortingOrder.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Renderer.h"

namespace sky {

class Canvas : public Component {
public:
    int sortingOrder = 0;
    void Reflect(Fields& f) override;
    bool IsRenderable() const override { return true; }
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
    enum class Shape { Rect, RoundRect, Circle, Sprite };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    Shape shape = Shape::Rect;
    std::string sprite;       // asset path of a PNG ("UI/MenuAvatar/Veske"); sets shape = Sprite
    float cornerRadius = 8;
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;       // 0 = left/bottom, 1 = right/top
    bool grayscale = false;   // the shared grey-out material
    bool preserveAspect = false;
    Color outline = Color::clear();
    void SetSprite(const std::string& assetPath);
    void Reflect(Fields& f) override;
    void Draw(Renderer& r, Rect screenRect, float alpha); // called by Canvas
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
    void Reflect(Fields& f) override;
};

class Button : public Component {
public:
    bool interactable = true;
    std::string handler; // layout's "onClick": the handler name the screen binds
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

class TextInput : public Component {
public:
    std::string text, placeholder;
    int characterLimit = 0; // 0 = none
    bool focused = false;
    std::function<void(const std::string&)> onValueChanged, onEndEdit;
    void Reflect(Fields& f) override;
};

// Pointer events for widgets that need more than a click (the on-screen stick).
class PointerHandler : public Component {
public:
    virtual void OnPointerDown(int pointerId, Vec2 canvasPos) { (void)pointerId; (void)canvasPos; }
    virtual void OnDrag(int pointerId, Vec2 canvasPos) { (void)pointerId; (void)canvasPos; }
    virtual void OnPointerUp(int pointerId, Vec2 canvasPos) { (void)pointerId; (void)canvasPos; }
};

namespace UI {
// Finds the visible, clickable button whose handler or node name is `name` (script taps).
Button* FindButton(const std::string& name);
// Delivers pointer input (canvas coordinates) to the topmost raycast target; called by the engine.
void PointerDown(int pointerId, Vec2 canvasPos);
void PointerMove(int pointerId, Vec2 canvasPos);
void PointerUp(int pointerId, Vec2 canvasPos);
void TextEntered(const std::string& utf8);
} // namespace UI

} // namespace sky
