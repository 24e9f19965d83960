// A recorded session: the seed, the start time, the run options and the sampled input of every
// frame, as JSON lines. Replaying it re-injects each frame's input into the same run.
//   {"type":"header","version":1,"seed":7,"now":"2026-12-22T20:45:30Z","options":{...}}
//   {"frame":1,"input":{"axes":{},"buttons":{},"back":false},"state":1234567}
// "state" is the fight's fingerprint as frame N begins (battle/FightHash.h): a replay compares it
// on every frame and stops at the first frame whose fight differs.
//   ...
#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "platform/Input.h"
#include "platform/Json.h"

sky::Json InputFrameToJson(const sky::InputFrame& f);
sky::Result<sky::InputFrame> InputFrameFromJson(const sky::Json& j);

struct Recording {
    uint64_t seed = 1;
    std::string now;
    sky::Json options = sky::Json::object();
    std::map<int64_t, sky::InputFrame> frames;
    std::map<int64_t, uint64_t> states; // the fight's fingerprint as each frame begins
    int64_t lastFrame = 0;

    // Reads a recording; an error names the file and the line.
    static sky::Result<Recording> Read(const std::string& path);
};

class RecordingWriter {
public:
    ~RecordingWriter();
    bool Open(const std::string& path, uint64_t seed, const std::string& now, const sky::Json& options,
              std::string& error);
    void Frame(int64_t frame, const sky::InputFrame& input, uint64_t state);
    void Close();

private:
    std::FILE* out_ = nullptr;
};
