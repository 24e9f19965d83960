// The developer log and its sinks.
#include "platform/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace sky {

const char* LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}

namespace Log {

namespace {
// One lock over the sinks and the settings: any thread may log, and lines never interleave. It is
// recursive because a sink may log in turn. Sinks run on the thread that logs; the background save
// writer never logs itself (its results are logged on the frame thread), so in the game they all
// run there.
struct State {
    std::recursive_mutex m;
    std::vector<std::pair<int, Sink>> sinks;
    int nextId = 1;
    bool console = true;
    LogLevel consoleMin = LogLevel::Warning;
    int depth = 0; // a sink that logs does not recurse forever
};
State& S() {
    static State s;
    return s;
}
} // namespace

void Write(LogLevel level, const std::string& message) {
    State& s = S();
    std::lock_guard lock(s.m);
    if (s.console && level >= s.consoleMin)
        std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), message.c_str());
    if (s.depth > 2) return;
    ++s.depth;
    auto sinks = s.sinks;
    for (auto& [id, sink] : sinks)
        sink(level, message);
    --s.depth;
}

int AddSink(Sink sink) {
    std::lock_guard lock(S().m);
    int id = S().nextId++;
    S().sinks.emplace_back(id, std::move(sink));
    return id;
}

void RemoveSink(int id) {
    std::lock_guard lock(S().m);
    auto& v = S().sinks;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->first == id) {
            v.erase(it);
            return;
        }
}

void SetConsole(bool on, LogLevel minLevel) {
    std::lock_guard lock(S().m);
    S().console = on;
    S().consoleMin = minLevel;
}

} // namespace Log
} // namespace sky
