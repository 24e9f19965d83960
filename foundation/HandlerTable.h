// Button handlers by name. A layout names the handler of each button ("handler": "OnStartGame",
// or "OnSelectMode:2" for a handler taking an integer); the screen that owns the buttons lists its
// handlers in a table, and BindLayoutHandlers wires every button of a freshly built layout to the
// nearest owner above it. A name that no owner knows is a load error naming the layout file.
#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace sky {
class Node;
}

class HandlerTable {
public:
    struct Entry {
        std::function<void(int)> fn;
        bool takesArg = false;
    };

    // `fn` may be a member of a base class of T (a shared screen base).
    template <class T, class B> void Add(const std::string& name, T* self, void (B::*fn)()) {
        B* obj = self;
        entries_[name] = Entry{[obj, fn](int) { (obj->*fn)(); }, false};
    }
    template <class T, class B> void Add(const std::string& name, T* self, void (B::*fn)(int)) {
        B* obj = self;
        entries_[name] = Entry{[obj, fn](int v) { (obj->*fn)(v); }, true};
    }
    const Entry* Find(const std::string& name) const {
        auto it = entries_.find(name);
        return it == entries_.end() ? nullptr : &it->second;
    }
    bool empty() const { return entries_.empty(); }

private:
    std::map<std::string, Entry> entries_;
};

// Mixed into the components that own buttons (views, dialogs, panels). Not a component itself, so
// a view can be both a View and a handler owner without a second component base.
class HandlerHost {
public:
    virtual ~HandlerHost() = default;
    virtual void BindHandlers(HandlerTable& table) = 0;

    // Actions that pay, spend, claim or start something run once per tap. StartOnce(action) is
    // false while an earlier run of the same action has not finished (FinishOnce), so a second tap
    // a frame later, or while the video that pays is still playing, does nothing. Views and dialogs
    // let go of every latch when they are shown again.
    bool StartOnce(const std::string& action) { return running_.insert(action).second; }
    void FinishOnce(const std::string& action) { running_.erase(action); }
    bool IsRunning(const std::string& action) const { return running_.count(action) != 0; }
    void FinishAllOnce() { running_.clear(); }

private:
    std::set<std::string> running_;
};

// Whether the buttons under `root` take taps (through a CanvasGroup on `root`). Views stop taking
// input from the moment they start walking out, dialogs from the moment they are hidden.
void SetTakesInput(sky::Node* root, bool on);

// Wires every button under `root` (the root included) whose layout names a handler. Returns the
// errors, each naming `file`; buttons with an empty handler are left to code.
std::vector<std::string> BindLayoutHandlers(sky::Node* root, const std::string& file);
