// The automation event stream and the final-state dump sections.
#include "platform/Events.h"

#include <map>
#include <utility>
#include <vector>

#include "platform/Engine.h"

namespace sky::Events {

namespace {
struct State {
    std::vector<std::pair<int, Listener>> listeners;
    std::map<std::string, std::function<nlohmann::ordered_json()>> sections;
    int nextId = 1;
};
State& S() {
    static State s;
    return s;
}
} // namespace

bool Enabled() {
    return !S().listeners.empty();
}

void Emit(const std::string& type, nlohmann::json fields) {
    if (!Enabled()) return;
    if (!fields.is_object()) fields = nlohmann::json{{"value", std::move(fields)}};
    fields["frame"] = Time().frameCount;
    fields["type"] = type;
    auto listeners = S().listeners;
    for (auto& [id, l] : listeners)
        l(fields);
}

int AddListener(Listener l) {
    int id = S().nextId++;
    S().listeners.emplace_back(id, std::move(l));
    return id;
}

void RemoveListener(int id) {
    auto& v = S().listeners;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->first == id) {
            v.erase(it);
            return;
        }
}

void SetDumpSection(const std::string& name, std::function<nlohmann::ordered_json()> fn) {
    if (fn)
        S().sections[name] = std::move(fn);
    else
        S().sections.erase(name);
}

nlohmann::ordered_json Dump() {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (auto& [name, fn] : S().sections)
        out[name] = fn();
    return out;
}

} // namespace sky::Events
