/*
 * Log messages reach the output in two hops: the log sink re-emits each one as an event, and the
 * event listener then prints it like any other. The listener writes through this object's stream,
 * so Close unregisters both callbacks before it lets the stream go.
 */
#include "app/EventWriter.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>

#include "platform/Events.h"
#include "platform/Log.h"

EventWriter::~EventWriter() {
    Close();
}

bool EventWriter::Open(const std::string& target, std::string& error) {
    if (target == "-") {
        out_ = stdout;
    } else {
        out_ = std::fopen(target.c_str(), "w");
        if (!out_) {
            error = "--events: cannot write " + target + ": " + std::strerror(errno);
            return false;
        }
        ownsFile_ = true;
    }
    listener_ = sky::Events::AddListener([this](const nlohmann::json& e) {
        // Bytes that are not valid UTF-8 become U+FFFD; the default strict handler would throw
        // here.
        std::string line = e.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        line += '\n';
        std::fputs(line.c_str(), out_);
        std::fflush(out_); // whole lines at once: a tool can follow a running game's stream
    });
    logSink_ = sky::Log::AddSink([](sky::LogLevel level, const std::string& msg) {
        sky::Events::Emit("log", {{"level", sky::LogLevelName(level)}, {"msg", msg}});
    });
    return true;
}

void EventWriter::Close() {
    // An id of -1 means not registered, so a second Close does nothing.
    if (logSink_ >= 0) sky::Log::RemoveSink(logSink_);
    if (listener_ >= 0) sky::Events::RemoveListener(listener_);
    logSink_ = listener_ = -1;
    if (out_) std::fflush(out_);
    // Standard output is flushed but not closed.
    if (out_ && ownsFile_) std::fclose(out_);
    out_ = nullptr;
    ownsFile_ = false;
}
