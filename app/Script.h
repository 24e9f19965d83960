// Timed inputs for automated runs: JSON lines, each with a time and one action.
//   {"frame": 40, "down": "ATK"}            {"t": 2.5, "hold": "BLOCK", "frames": 20}
//   {"on": "view:MenuView", "delay": 5, "click": "OnStartGame"}
// The exact forms are in docs/automation.md.
#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Json.h"

struct ScriptLine {
    int lineNo = 0;
    // When: a fixed frame, or a number of frames after an event.
    int64_t frame = 0;   // fixed frames (from "frame" or "t")
    std::string onType;  // event type, when the line waits for an event
    std::string onValue; // value one of the event's fields must have; empty = any
    int64_t delay = 1;   // frames after the event's frame

    enum class Kind { Down, Hold, Axis, Click, Key, Text, Tap, Ads, Practice, Quit, Focus } kind = Kind::Down;
    std::string name; // button, handler or key
    int player = 1;   // whose controls a button or stick line works: 1, or 2 in a fight of two
    float x = 0, y = 0;
    int64_t frames = 1;
    std::string text;
    sky::Json ads;
    sky::Json practice; // a training-room action or an object of its options
    sky::Json source;   // the line as written: a recording carries it
};

// Parses a whole script; an error names the file and the line.
sky::Result<std::vector<ScriptLine>> ParseScript(const std::string& text, const std::string& file);
// One line, already read as JSON (the lines a recording carries); errors start with `where`.
sky::Result<ScriptLine> ParseScriptLine(const sky::Json& line, int lineNo, const std::string& where);

// Plays a script against the running engine. Call BeforeFrame(f) once before frame f's input is
// sampled (input for frame f), and AtFrame(f) at the start of frame f (taps, text, quit).
class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<ScriptLine> lines);
    ~ScriptPlayer();
    ScriptPlayer(const ScriptPlayer&) = delete;
    ScriptPlayer& operator=(const ScriptPlayer&) = delete;

    void BeforeFrame(int64_t frame);
    void AtFrame(int64_t frame);
    // Does an event trigger waiting lines? (Listener of the event stream.)
    void OnEvent(const sky::Json& event);
    bool quitAsked() const { return quit_; }
    const std::vector<ScriptLine>& lines() const { return lines_; }

private:
    struct Scheduled {
        const ScriptLine* line;
        int64_t frame;
    };
    void Schedule(const ScriptLine& l, int64_t frame);
    std::vector<ScriptLine> lines_;
    std::vector<Scheduled> pending_;
    // Held inputs: until which frame (inclusive) each is held.
    std::map<std::string, int64_t> buttonsUntil_;
    // The stick of each player.
    int64_t axisUntil_[2] = {-1, -1};
    float axisX_[2] = {0, 0}, axisY_[2] = {0, 0};
    bool axisActive_[2] = {false, false};
    bool quit_ = false;
    int listener_ = -1;
};

// Whether an event matches "type:value": same type, and (when a value is given) some field other
// than "frame" and "type" whose value, as text, is that value.
bool EventMatches(const sky::Json& event, const std::string& type, const std::string& value);
