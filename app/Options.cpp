/*
 * Turns the command line into an AppOptions and carries the options of a run into and out of a
 * recording. ParseOptions splits an argument into name and value, finds the name in kOptions and
 * hands both to that entry's reader, which checks the value and stores it. Rules between options
 * wait for CheckCombination, after the last argument, so the order of options does not matter to
 * them. RunOptionsJson writes the options a recording keeps; FromRecording checks them again and
 * lays the replay's own command line over them. Errors travel back as text, and the first one ends
 * the parse.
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

// The whole text must be the number. std::from_chars skips no spaces and takes no plus sign, and
// an unsigned T takes no minus either, so " 4", "+4" and, for a seed, "-1" give nothing. A number
// too large for T fails as well, through `ec`.
template <class T> std::optional<T> ParseNumber(const std::string& s) {
    T v{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // "12x" does convert, to 12, but leaves `end` at the x; comparing it with the end of the text
    // refuses such leftovers.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// strtod also reads "inf" and "nan", which the finite test drops; the range is left to the caller.
std::optional<double> ParseSeconds(const std::string& s) {
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // For an empty text strtod leaves `end` at the start, which is also the end, so without the
    // test for empty it would pass as 0.
    if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

} // namespace

std::optional<int64_t> AppOptions::FrameLimit() const {
    // A frame count wins over seconds. The command line cannot hold both, but a recording's
    // options are not checked for that, and FromRecording relies on this order when it replaces
    // them.
    if (frames) return frames;
    // A part of a frame counts as a whole one: 0.5 s is 15 frames, 0.51 s is 15.3 and gives 16.
    // The 1e-9 keeps a product that rounding left a hair above a whole number from adding a frame;
    // 0 s still gives 0.
    if (seconds) return static_cast<int64_t>(std::ceil(*seconds * 30.0 - 1e-9));
    return std::nullopt;
}

namespace {

// One argument being read: its name, and its value given inline (--seed=4) or as the next one.
struct Argument {
    // Both are references into the loop of ParseOptions: moving `i` here is what makes that loop
    // step over a value already used.
    const std::vector<std::string>& args;
    size_t& i;
    std::string name, inlineValue;
    bool hasInline = false;

    // A switch takes no value.
    bool IsFlag() const { return !hasInline; }
    // Gives the value from whichever place it came. False means that there is no next argument; a
    // value may still be empty ("--seed="), which is for the reader to judge. The next argument is
    // taken as it stands, so the lone dash in "--events -" works.
    bool Take(std::string& out) {
        if (hasInline) {
            out = inlineValue;
            return true;
        }
        if (i + 1 >= args.size()) return false;
        out = args[++i];
        return true;
    }
};

// What an option does with its argument: nothing on success, else the message.
using OptionError = std::optional<std::string>;
using OptionReader = OptionError (*)(Argument& a, AppOptions& o);

OptionError Missing(const Argument& a) {
    return a.name + ": missing value (see --help)";
}

// A switch of the run; a value given to it is refused.
template <bool AppOptions::*Slot> OptionError Switch(Argument& a, AppOptions& o) {
    // "--headless=1" stops here. "--headless 1" does not: the switch is set, and "1" then fails as
    // an unknown option of its own.
    if (!a.IsFlag()) return a.name + " takes no value";
    o.*Slot = true;
    return std::nullopt;
}

// --help and --version: what follows them does not matter, but a value of their own ("--version=3")
// is a mistake worth saying.
template <bool AppOptions::*Slot> OptionError Request(Argument& a, AppOptions& o) {
    if (!a.IsFlag()) return a.name + " takes no value";
    o.*Slot = true;
    return std::nullopt;
}

// The full unsigned 64-bit range is allowed. A seed of 0 is stored as given, which the optional
// keeps apart from no seed.
OptionError ReadSeed(Argument& a, AppOptions& o) {
    std::string v;
    if (!a.Take(v)) return Missing(a);
    auto n = ParseNumber<uint64_t>(v);
    if (!n) return "--seed: \"" + v + "\" is not a whole number";
    o.seed = *n;
    return std::nullopt;
}

// Shared by --frames, --at-frame and --net-drift-at: their entries in kOptions pass the field to
// fill and the lowest count, 0 for the first and 1 for the other two.
OptionError ReadFrameCount(Argument& a, std::optional<int64_t>& slot, int64_t lowest) {
    std::string v;
    if (!a.Take(v)) return Missing(a);
    auto n = ParseNumber<int64_t>(v);
    if (!n || *n < lowest || *n > kMaxFrames)
        return a.name + ": \"" + v + "\" is not a frame count (" + std::to_string(lowest) + " to " +
               std::to_string(kMaxFrames) + ")";
    slot = *n;
    return std::nullopt;
}

// The upper bound is kMaxFrames in seconds, about 33,333,333.3, so a limit given in seconds cannot
// ask for a far longer run than --frames can. The message shows it in whole seconds.
OptionError ReadSecondsOption(Argument& a, AppOptions& o) {
    std::string v;
    if (!a.Take(v)) return Missing(a);
    auto s = ParseSeconds(v);
    if (!s || *s < 0 || *s > double(kMaxFrames) / 30.0)
        return "--seconds: \"" + v + "\" is not a number of seconds (0 to " +
               std::to_string(kMaxFrames / 30) + ")";
    o.seconds = *s;
    return std::nullopt;
}

// BattleRequest::Parse judges the text, and its message is passed on unchanged. FromRecording uses
// the same parser, so a recorded battle meets the same rules.
OptionError ReadBattle(Argument& a, AppOptions& o) {
    std::string v;
    if (!a.Take(v)) return Missing(a);
    auto b = BattleRequest::Parse(v);
    if (!b.ok()) return b.error();
    o.battle = b.value();
    return std::nullopt;
}

OptionError ReadSyncTest(Argument& a, AppOptions& o) {
    std::string v;
    if (!a.Take(v)) return Missing(a);
    auto n = ParseNumber<int64_t>(v);
    if (!n || *n < 1 || *n > 60) return "--sync-test: \"" + v + "\" is not a frame count (1 to 60)";
    // The range check above makes the narrowing to int lossless.
    o.syncTest = static_cast<int>(*n);
    return std::nullopt;
}

// Read as 32 bits and cut to 16 only after the range check, so 65536 is refused rather than
// wrapped to 0. Port 0 is a real choice: AppOptions::Online looks at whether a port is set, not at
// its value.
OptionError ReadHostPort(Argument& a, AppOptions& o) {
    std::string v;
    if (!a.Take(v)) return Missing(a);
    auto n = ParseNumber<uint32_t>(v);
    if (!n || *n > 65535) return "--host: \"" + v + "\" is not a UDP port (0 to 65535; 0: any free one)";
    o.hostPort = static_cast<uint16_t>(*n);
    return std::nullopt;
}

// A delay of 0 is not the same as none given: the optional is set, so CheckCombination asks for an
// online option even with "--input-delay 0".
OptionError ReadInputDelay(Argument& a, AppOptions& o) {
    std::string v;
    if (!a.Take(v)) return Missing(a);
    auto n = ParseNumber<int>(v);
    if (!n || *n < 0 || *n > 3) return "--input-delay: \"" + v + "\" is not a number of frames (0 to 3)";
    o.inputDelay = *n;
    return std::nullopt;
}

// Unlike ReadPath this accepts an empty value ("--gift-url="); the field is an optional, so that
// still differs from an option left out.
OptionError ReadGiftUrl(Argument& a, AppOptions& o) {
    std::string v;
    if (!a.Take(v)) return Missing(a);
    o.giftUrl = v;
    return std::nullopt;
}

// A file or folder option: any text but the empty one.
template <std::string AppOptions::*Slot> OptionError ReadPath(Argument& a, AppOptions& o) {
    std::string v;
    if (!a.Take(v)) return Missing(a);
    // An empty string in these fields means that the option was not given, as CheckCombination and
    // RunOptionsJson read it. An accepted empty value would silently count as no option.
    if (v.empty()) return a.name + ": empty value";
    o.*Slot = v;
    return std::nullopt;
}

// `name` is compared whole, dashes included. `read` is a plain function pointer, so a lambda in
// the table cannot capture anything.
struct OptionEntry {
    const char* name;
    OptionReader read;
};

// Every option of the command line (--help lists them for the player).
constexpr OptionEntry kOptions[] = {
    {"--help", Request<&AppOptions::help>},
    {"-h", Request<&AppOptions::help>},
    {"--version", Request<&AppOptions::version>},
    {"--headless", Switch<&AppOptions::headless>},
    {"--fullscreen", Switch<&AppOptions::fullscreen>},
    {"--seed", ReadSeed},
    {"--frames", [](Argument& a, AppOptions& o) { return ReadFrameCount(a, o.frames, 0); }},
    {"--at-frame", [](Argument& a, AppOptions& o) { return ReadFrameCount(a, o.atFrame, 1); }},
    {"--seconds", ReadSecondsOption},
    {"--battle", ReadBattle},
    {"--sync-test", ReadSyncTest},
    {"--gift-url", ReadGiftUrl},
    {"--home", ReadPath<&AppOptions::home>},
    {"--data", ReadPath<&AppOptions::data>},
    {"--now", ReadPath<&AppOptions::now>},
    {"--script", ReadPath<&AppOptions::script>},
    {"--events", ReadPath<&AppOptions::events>},
    {"--dump", ReadPath<&AppOptions::dump>},
    {"--screenshot", ReadPath<&AppOptions::screenshot>},
    {"--record", ReadPath<&AppOptions::record>},
    {"--replay", ReadPath<&AppOptions::replay>},
    {"--host", ReadHostPort},
    {"--join", ReadPath<&AppOptions::join>},
    {"--lobby", ReadPath<&AppOptions::lobby>},
    {"--room", ReadPath<&AppOptions::room>},
    {"--net-sim", ReadPath<&AppOptions::netSim>},
    {"--input-delay", ReadInputDelay},
    {"--net-replay", ReadPath<&AppOptions::netReplay>},
    {"--net-drift-at", [](Argument& a, AppOptions& o) { return ReadFrameCount(a, o.netDriftAt, 1); }},
};

// Options that cannot go together, or one that needs another.
OptionError CheckCombination(const AppOptions& o) {
    // The rules run from top to bottom and the first one broken is reported, so a command line
    // with two conflicts shows them one at a time.
    if (o.frames && o.seconds) return "--frames and --seconds: give one of them";
    if (!o.record.empty() && !o.replay.empty()) return "--record and --replay: give one of them";
    if (o.atFrame && o.screenshot.empty()) return "--at-frame: needs --screenshot";
    if (o.syncTest && !o.headless) return "--sync-test: needs --headless";
    // Counts the ways to meet an opponent. "--host 0 --join HOST:PORT" makes 2 and is refused,
    // since the port counts by being set.
    if ((o.hostPort ? 1 : 0) + (o.join.empty() ? 0 : 1) + (o.lobby.empty() ? 0 : 1) > 1)
        return "--host, --join and --lobby: give one of them";
    // The two tests differ exactly when one option is given without the other.
    if (o.lobby.empty() != o.room.empty()) return "--lobby and --room go together";
    // The message names the first of the three that is set. The last name needs no test of its
    // own, because this branch is entered only if at least one is set.
    if (!o.Online() && (!o.netSim.empty() || o.inputDelay || o.netDriftAt))
        return std::string(!o.netSim.empty() ? "--net-sim"
                           : o.inputDelay    ? "--input-delay"
                                             : "--net-drift-at") +
               ": needs --host, --join or --lobby";
    if (o.Online() && (o.syncTest || !o.replay.empty() || !o.netReplay.empty()))
        return "an online fight cannot be a replay or a sync test";
    if (!o.netReplay.empty() && (!o.headless || !o.replay.empty() || o.syncTest))
        return "--net-replay: needs --headless, without --replay or --sync-test";
    return std::nullopt;
}

} // namespace

// Expects the arguments without the program name. An option given twice passes through its reader
// twice, and the later value replaces the earlier one.
sky::Result<AppOptions> ParseOptions(const std::vector<std::string>& args) {
    using R = sky::Result<AppOptions>;
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        Argument a{args, i, args[i], "", false};
        // Only a long option takes its value inline ("--seed=4").
        if (auto eq = a.name.find('='); a.name.rfind("--", 0) == 0 && eq != std::string::npos) {
            // The cut is at the first '=', so a value may hold more of them:
            // "--battle=player=1,npc=2" gives the name "--battle" and the value "player=1,npc=2".
            // The value must be copied out before the name is shortened.
            a.inlineValue = a.name.substr(eq + 1);
            a.name = a.name.substr(0, eq);
            a.hasInline = true;
        }
        // The names in kOptions are distinct, so at most one entry matches and the scan can run on
        // without a break.
        const OptionEntry* entry = nullptr;
        for (const OptionEntry& e : kOptions)
            if (a.name == e.name) entry = &e;
        // No reader has moved `i` yet, so args[i] is still the argument as typed, with its inline
        // value.
        if (!entry) return R::Fail("unknown option \"" + args[i] + "\" (see --help)");
        if (OptionError err = entry->read(a, o)) return R::Fail(*err);
    }
    if (OptionError err = CheckCombination(o)) return R::Fail(*err);
    return o;
}

// Options not set are left out rather than written as null, since FromRecording tells by the
// presence of a key whether there is something to take. Output files and the online options are
// not written.
sky::Json AppOptions::RunOptionsJson() const {
    sky::Json j = sky::Json::object();
    j["headless"] = headless;
    if (seed) j["seed"] = *seed;
    if (!now.empty()) j["now"] = now;
    if (frames) j["frames"] = *frames;
    if (seconds) j["seconds"] = *seconds;
    if (!script.empty()) j["script"] = script;
    if (battle) j["battle"] = battle->ToString();
    if (giftUrl) j["giftUrl"] = *giftUrl;
    if (!data.empty()) j["data"] = data;
    if (!home.empty()) j["home"] = home;
    return j;
}

// Works in two layers: first the recorded values, checked as they are read, then those of `given`,
// the command line of the replay. A recorded value of the wrong JSON type throws and comes back as
// an "options:" error. `ignored` may be null; the keys are then passed over without being listed.
sky::Result<AppOptions> AppOptions::FromRecording(const sky::Json& j, const AppOptions& given,
                                                  std::vector<std::string>* ignored) {
    using R = sky::Result<AppOptions>;
    if (!j.is_object()) return R::Fail("options: expected an object");
    AppOptions o;
    try {
        o.headless = true;
        if (j.contains("seed")) o.seed = j.at("seed").get<uint64_t>();
        if (j.contains("now")) o.now = j.at("now").get<std::string>();
        if (j.contains("frames")) {
            o.frames = j.at("frames").get<int64_t>();
            // Recorded values do not pass through the command line readers, so the bounds of
            // --frames and --seconds are applied again here.
            if (*o.frames < 0 || *o.frames > kMaxFrames) return R::Fail("options.frames: out of range");
        }
        if (j.contains("seconds")) {
            o.seconds = j.at("seconds").get<double>();
            // Written as a negated test so that a NaN, for which every comparison is false, would
            // be refused too.
            if (!(*o.seconds >= 0) || *o.seconds > double(kMaxFrames) / 30.0)
                return R::Fail("options.seconds: out of range");
        }
        // A recording is someone else's file: where to run, what to read, which script file to
        // follow and which service to ask are never taken from it.
        for (const char* key : {"home", "data", "script", "giftUrl"})
            if (j.contains(key) && ignored) ignored->push_back(key);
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
    // Nothing is taken from the --seed, --now or --battle of `given`: those shape the run, and the
    // recording decides them.
    o.events = given.events;
    o.dump = given.dump;
    o.screenshot = given.screenshot;
    o.atFrame = given.atFrame;
    o.replay = given.replay;
    // Both limits are replaced together, even when one becomes unset. With 300 frames recorded and
    // --seconds 5 given, the run must stop at 150; copying only the seconds would leave the 300 in
    // place, and FrameLimit prefers frames.
    if (given.frames || given.seconds) {
        o.frames = given.frames;
        o.seconds = given.seconds;
    }
    if (!given.home.empty()) o.home = given.home;
    if (!given.data.empty()) o.data = given.data;
    return o;
}

// This text is kept by hand and is not built from kOptions, so a new option has to be entered in
// both. The raw string ends at the first closing parenthesis followed by a double quote, so the
// text cannot contain that pair.
std::string HelpText() {
    // Kept within 80 columns: terminals and `--help | less` show it unwrapped.
    return R"(Usage: skyclash [OPTION]...
A one-on-one fighting game in the sky. Without options it opens a window.

  --fullscreen           open the window full screen
  --home DIR             keep every save and setting under DIR (default: saves
                         in $XDG_DATA_HOME/skyclash, settings in
                         $XDG_CONFIG_HOME/skyclash)
  --data DIR             read the game data from DIR (default: the installed
                         data)
  --gift-url URL         base address of the gift-code service (also the
                         environment variable SKYCLASH_GIFT_URL)
  --version              print the version and exit
  --help                 print this text and exit

Automation (man 6 skyclash; docs/automation.md in the sources):
  --headless             run without a window at fixed 1/30 s steps, as fast
                         as possible
  --seed N               seed of the random source (headless default 1)
  --now ISO-8601         start of the device clock, e.g. 2026-12-22T20:45:30Z
  --frames N             stop after N frames (a window run too)
  --seconds S            stop after S seconds of game time (30 frames each)
  --script FILE          timed inputs as JSON lines
  --events FILE|-        write the event stream as JSON lines (-: stdout)
  --dump FILE            write the final state as one JSON object
  --screenshot FILE.png  render a frame to a PNG file ...
  --at-frame N           ... frame N (default: the last frame of the run)
  --battle LIST          straight into a battle after boot:
                         player=I,npc=J,map=K,mode=M,difficulty=D
                         [,boost=power+hp+ki]
  --record FILE          write the seed, start time, options and the input
                         of every frame
  --replay FILE          run a recording again, identically
  --sync-test N          headless: from every fight frame save the fight, run
                         N frames, restore it, run them again with the same
                         input and compare (status 3 on a difference)

Online (docs/netplay.md):
  --host PORT            wait for one opponent on UDP port PORT (0: any)
  --join HOST:PORT       fight the game waiting at HOST:PORT
  --lobby URL --room C   meet through a lobby (udp://HOST:PORT) in room C, or
                         "new" to make a room (its code is in the events)
                         Each side's --battle player=I names its own fighter;
                         the host's map= picks the stage. --record FILE
                         writes both players' inputs of the fight.
  --net-sim delay=MS,jitter=MS,loss=PCT
                         add delay, jitter and loss to this side's packets
  --input-delay N        frames of input delay (0-3; default: from the ping)
  --net-replay FILE      headless: play a recorded online fight offline
  --net-drift-at N       tests: change this side's fight at fight frame N, so
                         the two sides go out of sync

Exit status: 0 done; 1 no window could be opened; 2 bad input (options,
script, data files), or another copy of the game running on the same home;
3 a replay drifted from its recording, the sync test found a difference or an
online fight went out of sync;
4 no text can be shown (the SDL_ttf library or the fonts are missing);
5 progress could not be saved (the file is named); 128+N a headless run
stopped by signal N (SIGTERM 143, SIGINT 130) after writing what was pending;
6 an online opponent could not be reached, left or was lost mid-fight.
)";
}
