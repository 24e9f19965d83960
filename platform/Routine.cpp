// The routine scheduler: each component keeps its routines; the engine advances them once per
// frame (after Update) and again at the end of the frame for EndOfFrame waits.
#include <algorithm>

#include "platform/Engine.h"
#include "platform/EngineInternal.h"
#include "platform/Log.h"
#include "platform/Object.h"

namespace sky {

// Routine frames are only destroyed while no routine is executing, so a routine may stop itself
// or its siblings safely: they are marked and swept afterwards.
static int g_running = 0;

// Runs the slots in a component's routines_. A slot holds the outermost coroutine, and nested ones
// are reached through the wait in each promise. Start runs a routine up to its first real wait;
// after that Advance asks Ready about each slot, hands those that are due to Resume, and finishes
// with Sweep.
class RoutineRunner {
public:
    using Slot = Component::RoutineSlot;

    static Routine::Handle Innermost(Routine::Handle h) {
        while (h.promise().wait.kind == RoutineWait::Kind::Nested) {
            auto child = Routine::Handle::from_address(h.promise().wait.nested.address());
            // A finished child is not followed, so the parent becomes the one to resume.
            if (child.done()) break;
            h = child;
        }
        return h;
    }

    // Runs the routine from its innermost suspension until it waits on something that needs a
    // later check (fresh nested routines start at once; a finished child resumes its parent).
    static void Resume(Slot& s, Component* owner) {
        // Taken before running, because the routine may destroy its owner. Once alive is false the
        // slot may be gone too, so nothing of either is touched.
        auto life = owner->liveness();
        ++g_running;
        for (;;) {
            Routine::Handle h = Innermost(s.root);
            // Cleared first, so that the wait read after the resume is one set by this run and not
            // the old one.
            h.promise().wait = RoutineWait{};
            h.resume();
            if (!life->alive) {
                --g_running;
                return;
            }
            if (s.stopped || s.root.done()) break;
            auto k = Innermost(s.root).promise().wait.kind;
            // When a child has just finished, Innermost stops at the parent, whose wait is still
            // Nested, so the loop goes round and the parent continues in the same frame.
            if (k != RoutineWait::Kind::None && k != RoutineWait::Kind::Nested) break;
        }
        s.lastResumeFrame = Time().frameCount;
        --g_running;
    }

    // Not a pure test: a timed wait is counted down here, so a slot must be asked once per pass.
    static bool Ready(Slot& s, detail::RoutinePhase phase, float dt, float udt) {
        if (s.stopped || !s.root || s.root.done()) return false;
        auto& w = Innermost(s.root).promise().wait;
        bool fresh = s.lastResumeFrame == Time().frameCount; // suspended this frame: not before next
        bool normal = phase == detail::RoutinePhase::Normal;
        switch (w.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::Nested:
            return true;
        case RoutineWait::Kind::Seconds:
        case RoutineWait::Kind::Realtime:
            if (!normal || fresh) return false;
            // A wait of 0.05 at 0.02 a frame goes 0.03, 0.01, -0.01 and ends on the third frame
            // after it began. The small tolerance below absorbs rounding in the repeated
            // subtraction.
            w.remaining -= (w.kind == RoutineWait::Kind::Seconds ? dt : udt);
            return w.remaining <= 1e-5f;
        case RoutineWait::Kind::NextFrame:
            return normal && !fresh;
        case RoutineWait::Kind::EndOfFrame:
            // No test for fresh here: a wait begun in this frame's normal phase ends at the end of
            // the same frame.
            return !normal;
        case RoutineWait::Kind::Until:
            return normal && !fresh && (!w.until || w.until());
        }
        return false;
    }

    static void Sweep(Component* c) {
        // Slots marked during a run stay in the list until a later Sweep; Ready and Running
        // already treat them as gone.
        if (g_running > 0) return;
        auto& v = c->routines_;
        v.erase(std::remove_if(v.begin(), v.end(),
                               [](auto& s) { return s->stopped || !s->root || s->root.done(); }),
                v.end());
    }

    static void Advance(Component* c, detail::RoutinePhase phase, float dt, float udt) {
        auto life = c->liveness();
        // The count is fixed before the loop: routines started during this pass have already had
        // their first run in Start and wait for the next pass.
        size_t n = c->routines_.size();
        for (size_t i = 0; i < n && i < c->routines_.size(); ++i) {
            Slot& s = *c->routines_[i];
            if (Ready(s, phase, dt, udt)) {
                Resume(s, c);
                if (!life->alive) return;
            }
            if (!detail::Access::enableCalled(c)) break;
        }
        Sweep(c);
    }

    static void StopMatching(Component* c, std::string_view name, bool all) {
        // Names need not be unique, since Start does not look for an existing one; each routine
        // with this name is stopped.
        for (auto& s : c->routines_)
            if (all || s->name == name) s->stopped = true;
        Sweep(c);
    }

    static void Start(Component* c, std::string name, Routine routine) {
        if (!routine.valid() || routine.done()) return;
        if (c->IsDestroyed() || !c->enabled() || !c->node() || !c->node()->activeInHierarchy()) {
            Log::Warning("routine '" + name + "' not started: its component is inactive or destroyed");
            return;
        }
        auto slot = blocks::MakeShared<Slot>(); // from reused blocks, with its count
        slot->name = std::move(name);
        slot->root = routine.release();
        // The routine may start others and make the list grow, which moves the pointers in it but
        // not the slot itself.
        Slot* raw = slot.get();
        c->routines_.push_back(std::move(slot));
        auto life = c->liveness();
        // The first stretch runs inside the StartRoutine call, before it returns to its caller.
        Resume(*raw, c);
        if (life->alive) Sweep(c);
    }

    static bool Running(const Component* c, std::string_view name) {
        for (auto& s : c->routines_)
            if (!s->stopped && s->root && !s->root.done() && s->name == name) return true;
        return false;
    }
};

void Component::StartRoutine(std::string name, Routine routine) {
    RoutineRunner::Start(this, std::move(name), std::move(routine));
}
void Component::StopRoutine(std::string_view name) {
    RoutineRunner::StopMatching(this, name, false);
}
void Component::StopAllRoutines() {
    RoutineRunner::StopMatching(this, {}, true);
}
bool Component::IsRoutineRunning(std::string_view name) const {
    return RoutineRunner::Running(this, name);
}

// The function is a by-value parameter, so the coroutine frame keeps it alive through the delay.
static Routine InvokeAfter(float delay, std::function<void()> fn) {
    co_await WaitForSeconds(delay);
    if (fn) fn();
}

// The delayed call is an ordinary routine: StopRoutine with this name cancels it, and Start
// refuses it with a warning when the component is inactive.
void Component::Invoke(std::string name, float delay, std::function<void()> fn) {
    StartRoutine(std::move(name), InvokeAfter(delay, std::move(fn)));
}

namespace detail {
void AdvanceRoutines(Component* c, RoutinePhase phase, float dt, float udt) {
    RoutineRunner::Advance(c, phase, dt, udt);
}
void StopRoutinesOf(Component* c) {
    RoutineRunner::StopMatching(c, {}, true);
}
} // namespace detail

} // namespace sky
