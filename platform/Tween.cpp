// Tweens: values animated over time with easings, loops, delays and completion callbacks.
#include "platform/Tween.h"

#include <cmath>
#include <vector>

#include "platform/Blocks.h"
#include "platform/UI.h"

namespace sky {

// Maps time within a cycle to eased progress. Input is clamped to 0..1, but OutBack's output goes
// past 1.
float Evaluate(Ease e, float t) {
    t = Clamp01(t);
    switch (e) {
    case Ease::Linear:
        return t;
    case Ease::OutQuad:
        return 1 - (1 - t) * (1 - t);
    case Ease::OutSine:
        return std::sin(t * kPi * 0.5f);
    case Ease::OutCubic:
        return 1 - std::pow(1 - t, 3.0f);
    case Ease::OutQuart:
        return 1 - std::pow(1 - t, 4.0f);
    case Ease::OutQuint:
        return 1 - std::pow(1 - t, 5.0f);
    case Ease::OutExpo:
        // The formula only reaches about 0.999 at t = 1, so the end is returned exactly.
        return t >= 1 ? 1.0f : 1 - std::pow(2.0f, -10 * t);
    case Ease::OutCirc:
        return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InQuad:
        return t * t;
    case Ease::InOutQuad:
        // Two half curves meeting at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
        return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::OutBack: {
        const float c1 = 1.70158f, c3 = c1 + 1;
        // Starts at 0, peaks near 1.1 around t = 0.58, then settles back to 1.
        return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    }
    }
    return t;
}

struct Tween::State {
    // Tells whether the target still exists; an empty pointer counts as dead.
    std::shared_ptr<Liveness> life;
    // Address that Tweens::Kill matches; it is compared, not dereferenced.
    const void* key = nullptr;
    float duration = 0, delay = 0, elapsed = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1; // cycles in all; -1 = forever
    int loop = 0;  // cycles done
    LoopType loopType = LoopType::Restart;
    bool ignoreTimeScale = false;
    // begun makes the start value be captured once; done is final, and the next Update drops the
    // tween from the list.
    bool begun = false, done = false;
    std::function<void()> begin;      // captures the start value when the tween starts
    std::function<void(float)> apply; // eased progress; may run past 1 for incremental loops
    // A value tween's setter, handed Lerp(from, to, progress) in place of `apply` (kept apart so
    // the setter is not wrapped in another function object, which would allocate).
    std::function<void(float)> set;
    float from = 0, to = 0;
    std::function<void()> onComplete, onUpdate;
};

namespace {
float Lerpf(float a, float b, float t) {
    return a + (b - a) * t;
}

void Apply(Tween::State& s, float progress) {
    if (s.apply)
        s.apply(progress);
    else if (s.set)
        s.set(Lerpf(s.from, s.to, progress));
}
} // namespace

namespace {
struct Manager {
    std::vector<std::shared_ptr<Tween::State>> list;
    bool safeMode = true, recycle = false, errorsOnly = true;
};
Manager& M() {
    static Manager m;
    return m;
}

// Queues a tween without touching the target: begin and apply first run from a later Update, or
// from a completing Kill. The returned handle refers to the queued state, so chained setters take
// effect before the first step. A negative duration becomes zero, which reaches the end value in
// one step.
Tween Add(std::shared_ptr<Liveness> life, const void* key, float duration, std::function<void()> begin,
          std::function<void(float)> apply) {
    auto s = blocks::MakeShared<Tween::State>(); // from reused blocks: tweens come and go all the time
    s->life = std::move(life);
    s->key = key;
    s->duration = std::max(0.0f, duration);
    s->begin = std::move(begin);
    s->apply = std::move(apply);
    M().list.push_back(s);
    return Tween(s);
}

bool Alive(const Tween::State& s) {
    return s.life && s.life->alive;
}

// Progress of the current cycle in eased units, with Yoyo and Incremental taken into account.
float Progress(const Tween::State& s, float t) {
    float e = Evaluate(s.ease, t);
    switch (s.loopType) {
    case LoopType::Restart:
        return e;
    case LoopType::Yoyo:
        // Odd cycles run backwards along the same curve: OutQuad at t = 0.5 gives 0.75 going out
        // and 0.25 coming back.
        return (s.loop % 2 == 1) ? 1 - e : e;
    case LoopType::Incremental:
        // Each finished cycle adds a whole from-to distance, so halfway through the second linear
        // cycle the progress is 1.5.
        return static_cast<float>(s.loop) + e;
    }
    return e;
}

// Ends a tween early. With complete set, a live target jumps to its final value and onComplete
// runs; otherwise the value stays where it is and no callback fires.
void Finish(Tween::State& s, bool complete) {
    if (s.done) return;
    if (complete && Alive(s)) {
        // Killed before its first step, for example during the delay: the start value must be
        // captured before an end value can be computed from it.
        if (!s.begun) {
            s.begun = true;
            if (s.begin) s.begin();
        }
        // Jumps to the last cycle so that loop types end correctly: two Yoyo cycles finish back at
        // the start, three Incremental ones at progress 3. An endless tween ends its current cycle
        // instead.
        if (s.loops > 0) s.loop = s.loops - 1;
        Apply(s, Progress(s, 1));
    }
    // Set before onComplete, so a Kill from inside that callback returns at once.
    s.done = true;
    if (complete && s.onComplete && Alive(s)) s.onComplete();
}

// Advances one tween; returns false when it is over.
void Step(Tween::State& s, float dt) {
    if (s.done) return;
    if (!Alive(s)) { // the target went away: die quietly
        s.done = true;
        return;
    }
    if (s.delay > 0) {
        s.delay -= dt;
        if (s.delay > 0) return;
        // Time left over after the delay counts towards the tween: a delay of 0.2 with a step of
        // 0.5 leaves 0.3.
        dt = -s.delay;
        s.delay = 0;
    }
    if (!s.begun) {
        s.begun = true;
        if (s.begin) s.begin();
        // The callback may have destroyed the target or killed this tween, so both are checked
        // again before anything is written. The same holds after the setters below.
        if (!Alive(s) || s.done) return;
    }
    s.elapsed += dt;
    // One long step can span several cycles. With duration 1, three loops and elapsed 2.5, two
    // cycles are applied at their ends, then the third at t = 0.5. onUpdate still runs once for
    // the step, not once per cycle.
    for (;;) {
        float t = s.duration <= 0 ? 1.0f : s.elapsed / s.duration;
        if (t < 1) {
            Apply(s, Progress(s, t));
            if (s.onUpdate && Alive(s) && !s.done) s.onUpdate();
            return;
        }
        if (s.loops < 0 || s.loop + 1 < s.loops) { // next cycle
            Apply(s, Progress(s, 1));
            if (!Alive(s) || s.done) return;
            ++s.loop;
            // Carries the excess into the next cycle, so looping does not drift with the frame
            // rate.
            s.elapsed = s.duration <= 0 ? 0 : s.elapsed - s.duration;
            if (s.duration <= 0) { // an endless zero-length loop would spin: hold at the end
                if (s.onUpdate) s.onUpdate();
                return;
            }
            continue;
        }
        Apply(s, Progress(s, 1));
        if (s.onUpdate && Alive(s) && !s.done) s.onUpdate();
        // onUpdate may have killed the tween, in which case completion must not be reported.
        if (!s.done) {
            s.done = true;
            if (s.onComplete && Alive(s)) s.onComplete();
        }
        return;
    }
}

} // namespace

Tween& Tween::SetEase(Ease e) {
    if (s_) s_->ease = e;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    // The delay is tested on every step, so setting one on a running tween pauses it for that
    // long.
    if (s_) s_->delay = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (s_) {
        // Zero cycles would mean nothing to play, so it counts as one; any negative number loops
        // for ever.
        s_->loops = loops == 0 ? 1 : loops;
        s_->loopType = type;
    }
    return *this;
}
Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    if (s_) s_->ignoreTimeScale = ignoreTimeScale;
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (s_) s_->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (s_) s_->onUpdate = std::move(fn);
    return *this;
}
void Tween::Kill(bool complete) {
    if (s_) Finish(*s_, complete);
}
bool Tween::IsActive() const {
    return s_ && !s_->done && Alive(*s_);
}

// The start value is fixed by the caller here, so there is no begin step. A null target yields a
// tween that the next Update discards without calling the setter.
Tween Tweens::Value(const std::shared_ptr<Liveness>& target, float from, float to, float duration,
                    std::function<void(float)> set) {
    Tween t = Add(target, target.get(), duration, nullptr, nullptr);
    t.s_->set = std::move(set);
    t.s_->from = from;
    t.s_->to = to;
    return t;
}
Tween Tweens::Value(Node* target, float from, float to, float duration, std::function<void(float)> set) {
    Tween t = Value(target ? target->liveness() : nullptr, from, to, duration, std::move(set));
    // Replaces the liveness address with the node's own, so Tweens::Kill finds the tween by node;
    // the liveness address still matches as well.
    t.s_->key = target;
    return t;
}
Tween Tweens::Value(Component* target, float from, float to, float duration, std::function<void(float)> set) {
    Tween t = Value(target ? target->liveness() : nullptr, from, to, duration, std::move(set));
    t.s_->key = target;
    return t;
}

// Builds a tween whose start value is read by get when it begins, not when it is made, so a
// delayed tween continues from wherever the value is by then.
template <class Get, class Set, class V>
static Tween Make(const std::shared_ptr<Liveness>& life, const void* key, V to, float duration, Get get,
                  Set set) {
    // Held on the heap because begin writes it and apply reads it, and each lambda is stored in
    // its own function object.
    auto from = std::make_shared<V>();
    return Add(
        life, key, duration, [from, get] { *from = get(); },
        [from, to, set](float e) { set(*from + (to - *from) * e); });
}

// Widget fields are reached through these helpers so this file needs no more than the widget
// declarations (the sanitizer's type check would otherwise need the widgets' type information).
#define SKY_NO_VPTR __attribute__((no_sanitize("vptr")))
namespace {
SKY_NO_VPTR float* GroupAlpha(CanvasGroup* g) {
    return &g->alpha;
}
SKY_NO_VPTR sky::Color* GraphicColor(Graphic* g) {
    return &g->color;
}
SKY_NO_VPTR float* ImageFill(Image* i) {
    return &i->fillAmount;
}
SKY_NO_VPTR Vec2* Anchored(RectTransform* rt) {
    return &rt->anchoredPosition;
}
SKY_NO_VPTR Graphic* AsGraphic(Image* i) {
    return i;
}
SKY_NO_VPTR Graphic* AsGraphic(Text* t) {
    return t;
}
SKY_NO_VPTR Component* Base(CanvasGroup* g) {
    return g;
}
SKY_NO_VPTR Component* Base(Graphic* g) {
    return g;
}
SKY_NO_VPTR Component* Base(RectTransform* r) {
    return r;
}
// The raw field pointer is usable because the field lives inside owner, whose liveness is checked
// before each write.
template <class V> Tween FieldTween(Component* owner, V* field, V to, float duration) {
    return Make(
        owner->liveness(), owner, to, duration, [field] { return *field; }, [field](V v) { *field = v; });
}
} // namespace

Tween Tweens::Fade(CanvasGroup* g, float to, float duration) {
    if (!g) return Tween();
    return FieldTween(Base(g), GroupAlpha(g), to, duration);
}
Tween Tweens::Fade(Image* img, float to, float duration) {
    if (!img) return Tween();
    return FieldTween(Base(AsGraphic(img)), &GraphicColor(AsGraphic(img))->a, to, duration);
}
Tween Tweens::Fade(Text* txt, float to, float duration) {
    if (!txt) return Tween();
    return FieldTween(Base(AsGraphic(txt)), &GraphicColor(AsGraphic(txt))->a, to, duration);
}
// Blends channel by channel, alpha included. A Fade on the same image writes the same alpha, so
// while both run, the one added later wins each frame.
Tween Tweens::Color(Image* img, sky::Color to, float duration) {
    if (!img) return Tween();
    Component* owner = Base(AsGraphic(img));
    sky::Color* field = GraphicColor(AsGraphic(img));
    auto from = std::make_shared<sky::Color>();
    return Add(
        owner->liveness(), owner, duration, [from, field] { *from = *field; },
        [from, to, field](float e) {
            *field = {Lerpf(from->r, to.r, e), Lerpf(from->g, to.g, e), Lerpf(from->b, to.b, e),
                      Lerpf(from->a, to.a, e)};
        });
}
// Goes through the node's getter and setter instead of a field pointer; LocalMove and Rotate do
// likewise.
Tween Tweens::Scale(Node* n, Vec3 to, float duration) {
    if (!n) return Tween();
    return Make(
        n->liveness(), n, to, duration, [n] { return n->localScale(); },
        [n](Vec3 v) { n->setLocalScale(v); });
}
Tween Tweens::LocalMove(Node* n, Vec3 to, float duration) {
    if (!n) return Tween();
    return Make(
        n->liveness(), n, to, duration, [n] { return n->localPosition(); },
        [n](Vec3 v) { n->setLocalPosition(v); });
}
Tween Tweens::AnchorPos(RectTransform* rt, Vec2 to, float duration) {
    if (!rt) return Tween();
    return FieldTween(Base(rt), Anchored(rt), to, duration);
}
// Each angle is blended as a plain number, without seeking the shortest turn: from 350 to 10
// passes through 180.
Tween Tweens::Rotate(Node* n, Vec3 toEuler, float duration) {
    if (!n) return Tween();
    return Make(
        n->liveness(), n, toEuler, duration, [n] { return n->localEulerAngles(); },
        [n](Vec3 v) { n->setLocalEulerAngles(v); });
}
Tween Tweens::FillAmount(Image* img, float to, float duration) {
    if (!img) return Tween();
    return FieldTween(Base(AsGraphic(img)), ImageFill(img), to, duration);
}

// Ends the unfinished tweens whose key or liveness address equals target and returns how many.
// Addresses are compared as untyped pointers, so pass the same node or component address the tween
// was made with.
int Tweens::Kill(const void* target, bool complete) {
    if (!target) return 0;
    int n = 0;
    // Iterating a copy keeps the loop valid if the list grows, and tweens added by callbacks are
    // left running.
    auto list = M().list; // callbacks may add or kill tweens
    for (auto& s : list)
        if (!s->done && (s->key == target || s->life.get() == target)) {
            Finish(*s, complete);
            ++n;
        }
    return n;
}

void Tweens::KillAll() {
    // Marked as well as removed, because handles and a running Update may still hold the state. No
    // completion callbacks fire.
    for (auto& s : M().list)
        s->done = true;
    M().list.clear();
}

int Tweens::ActiveCount() {
    int n = 0;
    // Finished or orphaned tweens can stay listed until the next Update, so the list's size would
    // count too many.
    for (auto& s : M().list)
        if (!s->done && Alive(*s)) ++n;
    return n;
}

void Tweens::Init(bool recycle, bool safeMode, bool errorsOnly) {
    // Tweens are never recycled and always check their target: a dead target's tween only stops.
    M().recycle = recycle;
    M().safeMode = safeMode;
    M().errorsOnly = errorsOnly;
}

void Tweens::Update(float dt, float unscaledDt) {
    auto& list = M().list;
    size_t n = list.size(); // tweens made during this update start next frame
    // Indexed, since a callback may add tweens and move the storage; the second test covers
    // KillAll emptying the list midway.
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        auto s = list[i]; // keep it alive through its callbacks
        Step(*s, s->ignoreTimeScale ? unscaledDt : dt);
    }
    // Removal waits until the loop is over so that indices stay valid while stepping.
    std::erase_if(list, [](const std::shared_ptr<Tween::State>& s) { return s->done; });
}

} // namespace sky
