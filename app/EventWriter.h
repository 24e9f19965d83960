// Writes the automation event stream as JSON lines to a file or standard output, each line
// flushed as it is written, and turns the developer log into "log" events.
#pragma once
#include <cstdio>
#include <string>

class EventWriter {
public:
    EventWriter() = default;
    ~EventWriter();
    EventWriter(const EventWriter&) = delete;
    EventWriter& operator=(const EventWriter&) = delete;

    // target: a file path, or "-" for standard output. False (with `error` set) when the file
    // cannot be opened.
    bool Open(const std::string& target, std::string& error);
    void Close();

private:
    std::FILE* out_ = nullptr;
    bool ownsFile_ = false;
    int listener_ = -1, logSink_ = -1;
};
