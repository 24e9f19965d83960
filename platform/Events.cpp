// The automation event stream and the final-state dump sections.
#include "platform/Events.h"

#include <nlohmann/json.hpp>

#include <map>
#include <utility>
#include <vector>

#include "platform/Engine.h"

namespace sky::Events {

namespace {
struct Entry {
    int id;
    std::string type; // empty: every type
    Listener fn;
};
struct State {
    std::vector<Entry> listeners;
    // Equals the number of entries with an empty type, so Enabled() need not walk the list.
    int everyType = 0; // listeners of every type
    std::map<std::string, std::function<nlohmann::ordered_json()>> sections;
    int nextId = 1;
    bool held = false;
};
// Built on first call, so listeners can register even during static initialisation.
State& S() {
    static State s;
    return s;
}
} // namespace

void Hold(bool held) {
    S().held = held;
}

bool Enabled() {
    return S().everyType > 0 && !S().held;
}

bool Enabled(std::string_view type) {
    if (S().held) return false;
    if (S().everyType > 0) return true;
    for (const Entry& e : S().listeners)
        if (e.type == type) return true;
    return false;
}

void Emit(const std::string& type, nlohmann::json fields) {
    if (!Enabled(type)) return;
    // A bare value is wrapped: Emit("hit", 5) delivers "value": 5 beside the two keys added below.
    if (!fields.is_object()) fields = nlohmann::json{{"value", std::move(fields)}};
    // Overwrites a "frame" or "type" the caller supplied.
    fields["frame"] = Time().frameCount;
    fields["type"] = type;
    // A listener removed during this pass is therefore still called by it, and one added hears
    // only later events.
    auto listeners = S().listeners; // a listener may add or remove listeners
    for (auto& e : listeners)
        if (e.type.empty() || e.type == type) e.fn(fields);
}

void Emit(const std::string& type) {
    if (Enabled(type)) Emit(type, nlohmann::json::object());
}

int AddListener(Listener l) {
    return AddListener(std::string(), std::move(l));
}

int AddListener(std::string type, Listener l) {
    int id = S().nextId++;
    // Tested before the push below moves `type` away.
    if (type.empty()) ++S().everyType;
    S().listeners.push_back({id, std::move(type), std::move(l)});
    return id;
}

// An unknown or already removed id changes nothing.
void RemoveListener(int id) {
    auto& v = S().listeners;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->id == id) {
            if (it->type.empty()) --S().everyType;
            v.erase(it);
            return;
        }
}

// A second function under the same name replaces the first; an empty one removes the section.
void SetDumpSection(const std::string& name, std::function<nlohmann::ordered_json()> fn) {
    if (fn)
        S().sections[name] = std::move(fn);
    else
        S().sections.erase(name);
}

nlohmann::ordered_json Dump() {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    // The map orders sections by name, whatever order they were set in. Each function runs only
    // now, so what it captures must live until its section is removed.
    for (auto& [name, fn] : S().sections)
        out[name] = fn();
    return out;
}

} // namespace sky::Events
