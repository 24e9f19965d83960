// The skyclash command line: what to run (a window or --headless) and the automation options.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "boot/BootOptions.h"
#include "platform/Json.h"

struct AppOptions {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool fullscreen = false;
    std::optional<uint64_t> seed;
    std::string home; // empty: the default home folder
    std::string data; // empty: the compiled-in data folder
    std::string now;  // ISO-8601 start of the device clock; empty: the system clock
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    std::string script;
    std::string events; // a file, or "-" for stdout
    std::string dump;
    std::string screenshot;
    std::optional<int64_t> atFrame;
    std::optional<BattleRequest> battle;
    std::string record, replay;
    std::optional<std::string> giftUrl;
    // Rewind check of every fight frame over this many frames (headless only).
    std::optional<int> syncTest;
    // Online: wait for one opponent on this UDP port, join the host at HOST:PORT, or meet through a
    // lobby's room (a code, or "new" to make one); bad-network simulation; a fixed input delay.
    std::optional<uint16_t> hostPort;
    std::string join, lobby, room, netSim;
    std::optional<int> inputDelay;
    std::optional<int64_t> netDriftAt; // tests: this side's fight drifts at that frame
    // Plays a recording of an online fight offline (headless).
    std::string netReplay;

    bool Online() const { return hostPort || !join.empty() || !lobby.empty(); }

    // Frames to run, when bounded (--frames, or --seconds at 30 frames a second).
    std::optional<int64_t> FrameLimit() const;
    // What a recording keeps so a replay starts the same run (not the output files).
    sky::Json RunOptionsJson() const;
    // Takes the run options of a recording that shape the run (seed, clock start, frame limit,
    // battle); output options, --home and --data are today's. The recording's "home", "data",
    // "script" and "giftUrl" are never taken: they are listed in `ignored`.
    static sky::Result<AppOptions> FromRecording(const sky::Json& runOptions, const AppOptions& now,
                                                 std::vector<std::string>* ignored = nullptr);
};

// Parses the arguments after the program name. Errors name the option.
sky::Result<AppOptions> ParseOptions(const std::vector<std::string>& args);
std::string HelpText();
