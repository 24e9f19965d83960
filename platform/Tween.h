// Tweens: a value animated from its current state to a target over a duration with an easing.
// Every tween has a target object (its key for Kill is the node or component pointer); when that object is
// destroyed the tween dies quietly (safe mode). Tweens advance after LateUpdate, with scaled time unless
// SetUpdate(true) is asked.
//
//   sky::Tweens::Fade(canvasGroup, 1.0f, 0.3f).OnComplete([this] { StartLoad(); });
#pragma once
#include <functional>
#include <memory>

#include "platform/Math.h"
#include "platform/Object.h"

namespace sky {

class CanvasGroup;
class Image;
class Text;
class RectTransform;

enum class Ease {
    Linear,
    OutQuad,
    OutSine,
    OutCubic,
    OutQuart,
    OutQuint,
    OutExpo,
    OutCirc,
    InQuad,
    InOutQuad,
    OutBack
};
float Evaluate(Ease e, float t); // t in 0..1
enum class LoopType { Restart, Yoyo, Incremental };

class Tween {
public:
    Tween& SetEase(Ease e);
    Tween& SetDelay(float seconds);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart); // -1 = forever
    Tween& SetUpdate(bool ignoreTimeScale);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    void Kill(bool complete = false);
    bool IsActive() const;
    struct State;
    explicit Tween(std::shared_ptr<State> s) : s_(std::move(s)) {}
    Tween() = default;

private:
    friend class Tweens;
    std::shared_ptr<State> s_;
};

class Tweens {
public:
    // Generic: animates a float from `from` to `to`, handing each value to `set`. The tween lives
    // while `target` lives (pass any node or component).
    static Tween Value(const std::shared_ptr<Liveness>& target, float from, float to, float duration,
                       std::function<void(float)> set);
    // The same with the node or component as the target, so Kill(target) finds the tween.
    static Tween Value(Node* target, float from, float to, float duration, std::function<void(float)> set);
    static Tween Value(Component* target, float from, float to, float duration,
                       std::function<void(float)> set);
    static Tween Fade(CanvasGroup* g, float to, float duration);
    static Tween Fade(Image* img, float to, float duration);
    static Tween Fade(Text* txt, float to, float duration);
    static Tween Color(Image* img, sky::Color to, float duration);
    static Tween Scale(Node* n, Vec3 to, float duration);
    static Tween LocalMove(Node* n, Vec3 to, float duration);
    static Tween AnchorPos(RectTransform* rt, Vec2 to, float duration);
    static Tween Rotate(Node* n, Vec3 toEuler, float duration); // local Euler degrees
    static Tween FillAmount(Image* img, float to, float duration);
    // Kills every tween whose target is this object (node or component).
    static int Kill(const void* target, bool complete = false);
    static void KillAll();
    static int ActiveCount();
    // Set-up of the boot chain: recycling off, safe mode on, errors only.
    static void Init(bool recycle, bool safeMode, bool errorsOnly);
    static void Update(float dt, float unscaledDt); // called by the engine
};

} // namespace sky
