// Broken game data (a missing data file, one that is not JSON, a field of the wrong type): each is
// logged once at error level in a line naming the file and the key, and the first one is kept so
// the program can show it in the window or end a headless run with status 2.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "foundation/SingletonMono.h"

class DataErrors : public Singleton<DataErrors> {
public:
    void Report(const std::string& line);
    // Keeps a line that was already logged elsewhere.
    void Note(const std::string& line);
    bool Any() const { return !lines_.empty(); }
    const std::string& First() const { return lines_.front(); }
    const std::vector<std::string>& All() const { return lines_; }
    void Clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
};
