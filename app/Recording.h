// A recorded session: the seed, the start time, the run options and the sampled input of every
// frame, as JSON lines. Replaying it re-injects each frame's input into the same run.
//   {"type":"header","version":1,"seed":7,"now":"2026-12-22T20:45:30Z","options":{...}}
//   {"type":"script","lineNo":3,"line":{"on":"view:MenuView","delay":5,"click":"OnSetting"}}
//   {"frame":1,"input":{"axes":{},"buttons":{},"back":false},"state":1234567}
// "state" is the fight's fingerprint as frame N begins (battle/FightHash.h): a replay compares it
// on every frame and stops at the first frame whose fight differs; "parts" (while a fight is on)
// holds each part's 32-bit hash, so the replay names the part that drifted. Both players'
// controls are in "input" (player 2's are the controls named with a "2").
//   ...
//   {"type":"end","frame":1800}
// A recording is someone else's file when it is replayed: only its seed, start time, battle,
// script lines and inputs are taken, never a folder, a data path, a script file or an address.
#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Input.h"
#include "platform/Json.h"

sky::Json InputFrameToJson(const sky::InputFrame& f);
sky::Result<sky::InputFrame> InputFrameFromJson(const sky::Json& j);

// A recording read as a stream: Open checks every line once and keeps only the header and the
// script lines; the frames are read again, in order, as the replay asks for them, so memory stays
// the same whatever the recording's length.
class Recording {
public:
    static constexpr int64_t kVersion = 1;

    uint64_t seed = 1;
    std::string now;
    sky::Json options = sky::Json::object();
    // The lines of the script the session ran, carried in the recording itself as
    // {"type":"script","lineNo":N,"line":{...}}: its clicks, texts and advert answers are part
    // of the session's input.
    std::vector<std::pair<int, sky::Json>> scriptLines;
    int64_t lastFrame = 0;  // the highest frame recorded
    int64_t frameLines = 0; // frame lines in the file
    bool ended = false;     // the run's end was recorded ({"type":"end","frame":N})

    // Opens and checks a recording; an error names the file and the line. The header must be of
    // a version this game knows, and a frame limit in its options must not run past the frames
    // recorded (unless the run recorded its end: it quit before its limit).
    static sky::Result<Recording> Open(const std::string& path);

    struct Frame {
        sky::InputFrame input;         // empty for a frame that was not recorded
        std::optional<uint64_t> state; // the fight's fingerprint as the frame began
        // Each part's 32-bit hash while a fight is on ("p1", "p2.ai", ...), so a drift names it.
        std::vector<std::pair<std::string, uint32_t>> parts;
    };
    // The recording of `frame`. Frames are asked for in rising order (the same one may be asked
    // again); an earlier one reads as not recorded.
    const Frame& At(int64_t frame);

private:
    std::string path_;
    std::shared_ptr<std::ifstream> in_;
    int lineNo_ = 0;
    int64_t nextFrame_ = 0; // the frame of `next_`, or 0 when none is read ahead
    Frame next_, current_, empty_;
    int64_t currentFrame_ = 0;
};

class RecordingWriter {
public:
    ~RecordingWriter();
    // Writes the header, then the script's lines (each as the script had it).
    bool Open(const std::string& path, uint64_t seed, const std::string& now, const sky::Json& options,
              const std::vector<std::pair<int, sky::Json>>& scriptLines, std::string& error);
    void Frame(int64_t frame, const sky::InputFrame& input, uint64_t state,
               const std::vector<std::pair<std::string, uint32_t>>& parts = {});
    // The run ended after `lastFrame` (before its frame limit, perhaps, when a script quit).
    void End(int64_t lastFrame);
    void Close();

private:
    std::FILE* out_ = nullptr;
};
