// The developer log: info, warning and error lines; sinks (the console, the automation event
// stream, tests) subscribe to it. Safe to call from any thread; a sink runs on the thread that
// logs. The automation events (platform/Events) are for the frame thread only.
#pragma once
#include <fmt/format.h>

#include <functional>
#include <string>

namespace sky {

enum class LogLevel { Info, Warning, Error };
const char* LogLevelName(LogLevel level); // "info", "warning", "error"

namespace Log {
void Write(LogLevel level, const std::string& message);
inline void Info(const std::string& m) {
    Write(LogLevel::Info, m);
}
inline void Warning(const std::string& m) {
    Write(LogLevel::Warning, m);
}
inline void Error(const std::string& m) {
    Write(LogLevel::Error, m);
}
template <class... A> void Infof(fmt::format_string<A...> f, A&&... a) {
    Info(fmt::format(f, std::forward<A>(a)...));
}
template <class... A> void Errorf(fmt::format_string<A...> f, A&&... a) {
    Error(fmt::format(f, std::forward<A>(a)...));
}
template <class... A> void Warningf(fmt::format_string<A...> f, A&&... a) {
    Warning(fmt::format(f, std::forward<A>(a)...));
}

using Sink = std::function<void(LogLevel, const std::string&)>;
int AddSink(Sink sink);
void RemoveSink(int id);
// The console sink prints warnings and errors to stderr (on by default; tests may turn it off).
void SetConsole(bool on, LogLevel minLevel = LogLevel::Warning);
} // namespace Log

} // namespace sky
