// Resumable routines as C++20 coroutines. A routine is started on a component and advanced by the
// engine once per frame, after every Update and before LateUpdate:
//
//   sky::Routine Blink() { co_await sky::WaitForSeconds(0.5f); Flash(); co_await sky::NextFrame{}; }
//   StartRoutine("Blink", Blink());
//
// Waits: WaitForSeconds (game time: stops while the time scale is 0), WaitForSecondsRealtime,
// NextFrame (resume next frame), EndOfFrame (resume this frame after LateUpdate, tweens and pool
// timers), WaitUntil(pred) (checked once per frame), and co_await of another Routine (nested).
#pragma once
#include "platform/Blocks.h"
#include "platform/Coroutine.h"
#include <functional>
#include <memory>
#include <utility>

namespace sky {

class Routine;

// What the running routine is waiting for; read by the scheduler.
struct RoutineWait {
    enum class Kind { None, Seconds, Realtime, NextFrame, EndOfFrame, Until, Nested } kind = Kind::None;
    float remaining = 0;           // Seconds / Realtime
    std::function<bool()> until;   // Until
    co::coroutine_handle<> nested; // Nested: the child routine, run to completion first
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        co::coroutine_handle<> continuation; // parent waiting on this nested routine
        Routine get_return_object() {
            return Routine(co::coroutine_handle<promise_type>::from_promise(*this));
        }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        // Frames come from blocks kept for reuse: a routine started every few frames (an AI delay,
        // a banner) does not ask the heap once a few have run.
        static void* operator new(size_t bytes) { return blocks::Take(bytes); }
        static void operator delete(void* p, size_t bytes) noexcept { blocks::Give(p, bytes); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }
    Handle handle() const { return h_; }
    Handle release() { return std::exchange(h_, {}); }

    // co_await of a child routine: the child runs (from this frame) to completion, then the parent resumes.
    bool await_ready() const noexcept { return done(); }
    template <class P> void await_suspend(co::coroutine_handle<P> parent) noexcept {
        parent.promise().wait = RoutineWait{RoutineWait::Kind::Nested, 0, {}, h_};
    }
    void await_resume() noexcept {}

private:
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().wait = {RoutineWait::Kind::Seconds, seconds, {}, {}};
    }
    void await_resume() noexcept {}
};
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().wait = {RoutineWait::Kind::Realtime, seconds, {}, {}};
    }
    void await_resume() noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().wait = {RoutineWait::Kind::NextFrame, 0, {}, {}};
    }
    void await_resume() noexcept {}
};
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().wait = {RoutineWait::Kind::EndOfFrame, 0, {}, {}};
    }
    void await_resume() noexcept {}
};
struct WaitUntil {
    std::function<bool()> pred;
    explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
    bool await_ready() const { return pred && pred(); }
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().wait = {RoutineWait::Kind::Until, 0, pred, {}};
    }
    void await_resume() noexcept {}
};

} // namespace sky
