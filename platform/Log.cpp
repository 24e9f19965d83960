// The developer log and its sinks.
#include "platform/Log.h"

#include <cstdio>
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
struct State {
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
    int id = S().nextId++;
    S().sinks.emplace_back(id, std::move(sink));
    return id;
}

void RemoveSink(int id) {
    auto& v = S().sinks;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->first == id) {
            v.erase(it);
            return;
        }
}

void SetConsole(bool on, LogLevel minLevel) {
    S().console = on;
    S().consoleMin = minLevel;
}

} // namespace Log
} // namespace sky
