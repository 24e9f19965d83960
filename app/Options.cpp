/*
 * Turns command-line arguments into one AppOptions value, and converts that value to and from the
 * JSON kept in a recording. ParseOptions checks each value as it meets it and leaves conflicts
 * between options to the end, so their order on the command line does not matter. RunOptionsJson
 * writes the options that describe a run; FromRecording reads the same keys back, repeats the
 * range checks because the JSON comes from a file, and lays the current command line's choices on
 * top. The default folders come from environment variables alone, and nothing is created on disk
 * here.
 */
#include "app/Options.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

// About a year of frames at 30 a second: beyond any run, and far from where frame sums overflow.
constexpr int64_t kMaxFrames = 1'000'000'000;

// The whole string must be the number: "12x", " 12", "+12" and an empty string all fail, and so
// does a value too large for T. With an unsigned T, "-1" fails too instead of wrapping.
template <class T> std::optional<T> ParseNumber(const std::string& s) {
    T v{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// strtod also accepts "inf" and "nan" and turns "1e999" into infinity, so the finite test is
// needed. The empty string needs its own test, since there the end pointer equals the end of the
// text although nothing was read.
std::optional<double> ParseSeconds(const std::string& s) {
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

} // namespace

// Frames win when both are set; ParseOptions refuses that pair, and FromRecording replaces the two
// together.
std::optional<int64_t> AppOptions::FrameLimit() const {
    if (frames) return frames;
    // A part of a frame counts as a whole one: 0.05 s is 1.5 frames and gives 2. The small
    // subtraction absorbs rounding noise: 8.3 * 30 comes out just above 249, and without it the
    // limit would be 250.
    if (seconds) return static_cast<int64_t>(std::ceil(*seconds * 30.0 - 1e-9));
    return std::nullopt;
}

// The first error ends the parse. A repeated option keeps its last value, and --help or --version
// does not stop the checks on the arguments after it.
sky::Result<AppOptions> ParseOptions(const std::vector<std::string>& args) {
    using R = sky::Result<AppOptions>;
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i], value;
        bool inlineValue = false;
        if (arg.rfind("--", 0) == 0) {
            // Only the first '=' splits, so "--battle=player=1,npc=2" gives the option "--battle"
            // and the value "player=1,npc=2".
            if (auto eq = arg.find('='); eq != std::string::npos) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                inlineValue = true;
            }
        }
        auto flag = [&]() -> bool { return !inlineValue; };
        // Gives the text after '=' or else the next argument, advancing i so the loop does not
        // read that argument as an option. The next argument is taken whatever it looks like,
        // which lets "--events -" through.
        auto take = [&](std::string& out) -> bool {
            if (inlineValue) {
                out = value;
                return true;
            }
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        auto missing = [&] { return R::Fail(arg + ": missing value (see --help)"); };
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--headless") {
            // Without this test, "--headless=0" would switch headless on.
            if (!flag()) return R::Fail("--headless takes no value");
            o.headless = true;
        } else if (arg == "--fullscreen") {
            if (!flag()) return R::Fail("--fullscreen takes no value");
            o.fullscreen = true;
        } else if (arg == "--seed") {
            if (!take(v)) return missing();
            auto n = ParseNumber<uint64_t>(v);
            if (!n) return R::Fail("--seed: \"" + v + "\" is not a whole number");
            o.seed = *n;
        } else if (arg == "--frames" || arg == "--at-frame") {
            if (!take(v)) return missing();
            auto n = ParseNumber<int64_t>(v);
            // A limit of 0 is allowed and ends a headless run before its first step. Frames are
            // numbered from 1, so there is no frame 0 to take a screenshot of.
            int64_t lowest = arg == "--frames" ? 0 : 1;
            if (!n || *n < lowest || *n > kMaxFrames)
                return R::Fail(arg + ": \"" + v + "\" is not a frame count (" + std::to_string(lowest) +
                               " to " + std::to_string(kMaxFrames) + ")");
            (arg == "--frames" ? o.frames : o.atFrame) = *n;
        } else if (arg == "--seconds") {
            if (!take(v)) return missing();
            auto s = ParseSeconds(v);
            // The upper bound is kMaxFrames expressed in seconds, which keeps the conversion to a
            // whole number in FrameLimit within range.
            if (!s || *s < 0 || *s > double(kMaxFrames) / 30.0)
                return R::Fail("--seconds: \"" + v + "\" is not a number of seconds (0 to " +
                               std::to_string(kMaxFrames / 30) + ")");
            o.seconds = *s;
        } else if (arg == "--battle") {
            if (!take(v)) return missing();
            auto b = BattleRequest::Parse(v);
            if (!b.ok()) return R::Fail(b.error());
            o.battle = b.value();
        } else if (arg == "--gift-url") {
            if (!take(v)) return missing();
            // An empty value is accepted here, unlike for the paths below: the optional still
            // counts as set, so RunGame lets it override the environment variable.
            o.giftUrl = v;
        } else if (arg == "--home" || arg == "--data" || arg == "--now" || arg == "--script" ||
                   arg == "--events" || arg == "--dump" || arg == "--screenshot" || arg == "--record" ||
                   arg == "--replay") {
            if (!take(v)) return missing();
            // In these fields an empty string means "not given", so "--home=" would otherwise
            // quietly select the default folder.
            if (v.empty()) return R::Fail(arg + ": empty value");
            std::string& slot = arg == "--home"         ? o.home
                                : arg == "--data"       ? o.data
                                : arg == "--now"        ? o.now
                                : arg == "--script"     ? o.script
                                : arg == "--events"     ? o.events
                                : arg == "--dump"       ? o.dump
                                : arg == "--screenshot" ? o.screenshot
                                : arg == "--record"     ? o.record
                                                        : o.replay;
            slot = v;
        } else {
            // Quotes the argument as typed, including any "=value" that was split off above.
            return R::Fail("unknown option \"" + args[i] + "\" (see --help)");
        }
    }
    // Checks across options wait until all arguments are read, so either order gives the same
    // answer.
    if (o.frames && o.seconds) return R::Fail("--frames and --seconds: give one of them");
    if (!o.record.empty() && !o.replay.empty()) return R::Fail("--record and --replay: give one of them");
    if (o.atFrame && o.screenshot.empty()) return R::Fail("--at-frame: needs --screenshot");
    return o;
}

// Options that were not given leave no key, so a replay falls back to the same defaults. The keys
// must match those FromRecording reads. The seed and time here are only those asked for; the ones
// the run really used stand in the recording's header, and RunGame lets them win.
sky::Json AppOptions::RunOptionsJson() const {
    sky::Json j = sky::Json::object();
    j["headless"] = headless;
    if (seed) j["seed"] = *seed;
    if (!now.empty()) j["now"] = now;
    if (frames) j["frames"] = *frames;
    if (seconds) j["seconds"] = *seconds;
    if (!script.empty()) j["script"] = script;
    // Stored as text that BattleRequest::Parse reads back in FromRecording.
    if (battle) j["battle"] = battle->ToString();
    if (giftUrl) j["giftUrl"] = *giftUrl;
    if (!data.empty()) j["data"] = data;
    if (!home.empty()) j["home"] = home;
    return j;
}

// Starts from default options, fills in the recorded keys, then applies the current command line.
// Current options not copied below, such as a script or gift URL, have no effect on a replay.
sky::Result<AppOptions> AppOptions::FromRecording(const sky::Json& j, const AppOptions& given) {
    using R = sky::Result<AppOptions>;
    if (!j.is_object()) return R::Fail("options: expected an object");
    AppOptions o;
    // A value of the wrong JSON type makes get throw; the catch below turns that into a failed
    // result.
    try {
        // The recorded "headless" key is not read: this stays true through the merge below, so a
        // replay runs without a window.
        o.headless = true;
        if (j.contains("seed")) o.seed = j.at("seed").get<uint64_t>();
        if (j.contains("now")) o.now = j.at("now").get<std::string>();
        if (j.contains("frames")) {
            o.frames = j.at("frames").get<int64_t>();
            if (*o.frames < 0 || *o.frames > kMaxFrames) return R::Fail("options.frames: out of range");
        }
        if (j.contains("seconds")) {
            o.seconds = j.at("seconds").get<double>();
            // The negated comparison refuses NaN as well as negative numbers.
            if (!(*o.seconds >= 0) || *o.seconds > double(kMaxFrames) / 30.0)
                return R::Fail("options.seconds: out of range");
        }
        if (j.contains("script")) o.script = j.at("script").get<std::string>();
        if (j.contains("giftUrl")) o.giftUrl = j.at("giftUrl").get<std::string>();
        if (j.contains("data")) o.data = j.at("data").get<std::string>();
        if (j.contains("home")) o.home = j.at("home").get<std::string>();
        if (j.contains("battle")) {
            auto b = BattleRequest::Parse(j.at("battle").get<std::string>());
            if (!b.ok()) return R::Fail("options.battle: " + b.error());
            o.battle = b.value();
        }
    } catch (const std::exception& e) {
        return R::Fail(std::string("options: ") + e.what());
    }
    // What this replay writes, and where it runs, are today's choice.
    o.headless = given.headless || o.headless;
    // Output paths come from the command line alone, so a recording cannot name a file for the
    // replay to write.
    o.events = given.events;
    o.dump = given.dump;
    o.screenshot = given.screenshot;
    o.atFrame = given.atFrame;
    o.replay = given.replay;
    // Both limits are replaced together. With 900 frames recorded and --seconds 10 given now,
    // keeping the recorded frames would make FrameLimit return 900 instead of 300.
    if (given.frames || given.seconds) {
        o.frames = given.frames;
        o.seconds = given.seconds;
    }
    if (!given.home.empty()) o.home = given.home;
    if (!given.data.empty()) o.data = given.data;
    return o;
}

// A variable that is set but empty counts as unset.
std::string DefaultHomeDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (std::filesystem::path(xdg) / "skyclash").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (std::filesystem::path(home) / ".local" / "share" / "skyclash").string();
    // Relative, so it lands in the current working directory.
    return "skyclash-home";
}

// Same order of choices as DefaultHomeDir. When neither variable is set, both functions return the
// same folder, and settings and saves share it.
std::string DefaultConfigDir() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return (std::filesystem::path(xdg) / "skyclash").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (std::filesystem::path(home) / ".config" / "skyclash").string();
    return "skyclash-home";
}

// This list is kept by hand: an option added to ParseOptions needs its line here too.
std::string HelpText() {
    return R"(Usage: skyclash [options]

Without options the game opens a window. Options:
  --fullscreen            open the window full screen
  --headless              run without a window at fixed 1/30 s steps, as fast as possible
  --seed N                seed of the game's random source (headless default 1)
  --home DIR              keep all saved state and settings under DIR (default: saves in
                          $XDG_DATA_HOME/skyclash, settings in $XDG_CONFIG_HOME/skyclash)
  --data DIR              game data folder (default: the one the game was built with)
  --now ISO-8601          start of the device clock, e.g. 2026-12-22T20:45:30Z
  --frames N              stop after N frames (a window run too)
  --seconds S             stop after S seconds of game time (30 frames a second)
  --script FILE           timed inputs as JSON lines (see docs/automation.md)
  --events FILE|-         write the event stream as JSON lines (- = standard output)
  --dump FILE             write the final state as one JSON object
  --screenshot FILE.png   render a frame to a PNG file ...
  --at-frame N            ... frame N (default: the last frame of the run)
  --battle LIST           straight into a battle after boot:
                          player=I,npc=J,map=K,mode=M,difficulty=D[,boost=power+hp+ki]
  --record FILE           write the seed, start time, options and every frame's input
  --replay FILE           run a recording again, identically
  --gift-url URL          base address of the gift-code service (env SKYCLASH_GIFT_URL)
  --version               print the version
  --help                  this text

Exit status: 0 done, 1 no window could be opened, 2 bad input (options, script, data files),
3 a replay drifted from its recording.
)";
}
