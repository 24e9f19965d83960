// Parsing of the command line, the --battle request and script lines: the accepted forms and the
// messages of the rejected ones; the event stream's writer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/EventWriter.h"
#include "app/Options.h"
#include "app/Recording.h"
#include "app/Script.h"
#include "platform/Events.h"
#include "tests/TempHome.h"

namespace {

// Cuts a command line into words at spaces, the way the tests hand arguments to ParseOptions. Runs
// of spaces give no empty words, since a word is kept only when q > p. There is no quoting, so no
// argument here can hold a space, and an empty value has to be written as in "--home=".
std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> out;
    size_t p = 0;
    while (p < s.size()) {
        size_t q = s.find(' ', p);
        if (q == std::string::npos) q = s.size();
        if (q > p) out.push_back(s.substr(p, q - p));
        // Steps over the space just found. After the last word q is s.size(), so p ends up one
        // past it and the loop stops.
        p = q + 1;
    }
    return out;
}

// The line mixes both ways of giving a value, the next word (--home /h) and an equals sign
// (--data=/d), so each must fill its field.
TEST(Options, AcceptedFormsFillTheOptions) {
    auto o =
        ParseOptions(Split("--headless --seed 7 --home /h --data=/d --now 2026-12-22T20:45:30Z --seconds 2.5 "
                           "--script s.jsonl --events - --dump out.json --screenshot a.png --at-frame 12 "
                           "--record r.jsonl --gift-url http://127.0.0.1:9/code/ "
                           "--battle player=1,npc=2,map=0,mode=SURVIVAL,difficulty=HELL,boost=hp+ki"));
    ASSERT_TRUE(o.ok()) << o.error();
    const AppOptions& v = o.value();
    EXPECT_TRUE(v.headless);
    EXPECT_EQ(v.seed, 7u);
    EXPECT_EQ(v.home, "/h");
    EXPECT_EQ(v.data, "/d");
    EXPECT_EQ(v.now, "2026-12-22T20:45:30Z");
    EXPECT_EQ(v.FrameLimit(), 75); // 2.5 s at 30 frames a second
    EXPECT_EQ(v.events, "-");
    EXPECT_EQ(v.atFrame, 12);
    EXPECT_EQ(v.giftUrl, "http://127.0.0.1:9/code/");
    // Battle is optional and is dereferenced below, so the test has to stop here when it is unset.
    ASSERT_TRUE(v.battle);
    EXPECT_EQ(v.battle->mode, GameMode::SURVIVAL);
    EXPECT_EQ(v.battle->difficulty, GameDifficulty::HELL);
    // The plus sign joins boosts: hp+ki sets those two, and the one not named must stay off.
    EXPECT_TRUE(v.battle->boostHp && v.battle->boostKi && !v.battle->boostPower);
    // Zero is a real frame limit, not the same as leaving the option out, so it must come back as
    // 0.
    EXPECT_EQ(ParseOptions({"--frames", "0"}).value().FrameLimit(), 0);
    EXPECT_FALSE(ParseOptions({}).value().headless);
}

// Each row is a whole command line with the start of its message. Some rows fail on a single
// value, others on options that are fine alone but clash or need a partner, such as --at-frame
// without --screenshot.
TEST(Options, RejectedFormsNameTheOption) {
    struct Case {
        const char* args;
        const char* messageStart;
    } cases[] = {
        {"--frames", "--frames: missing value"},
        {"--frames -3", "--frames: \"-3\" is not a frame count"},
        {"--seed abc", "--seed: \"abc\" is not a whole number"},
        {"--seconds 1x", "--seconds: \"1x\" is not a number of seconds"},
        {"--frames 3 --seconds 1", "--frames and --seconds"},
        {"--record a --replay b", "--record and --replay"},
        {"--at-frame 3", "--at-frame: needs --screenshot"},
        {"--wings", "unknown option \"--wings\""},
        {"--headless=yes", "--headless takes no value"},
        {"--battle mode=FLYING", "--battle: mode=\"FLYING\""},
        {"--battle player=-1", "--battle: player=\"-1\""},
        {"--battle boost=speed", "--battle: boost=\"speed\""},
        {"--battle colour=red", "--battle: unknown key \"colour\""},
        {"--battle npc", "--battle: \"npc\" is not key=value"},
        {"--home=", "--home: empty value"},
        {"--version=3", "--version takes no value"},
        {"--help=all", "--help takes no value"},
        {"--host 70000", "--host: \"70000\" is not a UDP port"},
        {"--host 1 --join a:2", "--host, --join and --lobby: give one of them"},
        {"--lobby udp://x:1", "--lobby and --room go together"},
        {"--net-sim delay=5", "--net-sim: needs --host, --join or --lobby"},
        {"--join a:2 --input-delay 4", "--input-delay: \"4\" is not a number of frames"},
        {"--join a:2 --replay r", "an online fight cannot be a replay"},
        {"--net-replay r", "--net-replay: needs --headless"},
    };
    for (const auto& c : cases) {
        auto o = ParseOptions(Split(c.args));
        ASSERT_FALSE(o.ok()) << c.args;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test: the message has to open with the expected text, not merely contain it.
        EXPECT_EQ(o.error().rfind(c.messageStart, 0), 0u) << c.args << " -> " << o.error();
    }
}

// Parses, writes out and parses again, then compares the parsed requests and not the texts,
// because the input may use a form the writer does not, such as a number for the mode.
TEST(BattleRequest, RoundTripsThroughItsText) {
    auto r = BattleRequest::Parse("player=3,npc=0,map=2,mode=2,difficulty=MEDIUM,boost=power+ki");
    ASSERT_TRUE(r.ok()) << r.error();
    auto back = BattleRequest::Parse(r.value().ToString());
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back.value(), r.value());
    // The comparison above would also hold if both parses misread the mode in the same way, so the
    // meaning of mode=2 is pinned separately.
    EXPECT_EQ(r.value().mode, GameMode::SURVIVAL);
}

// Training is stored misspelt; a player typing the word properly gets the same battle, and the
// request is written back in the stored form, so recordings stay readable by older builds.
TEST(BattleRequest, TakesTrainingSpeltEitherWayAndWritesTheStoredName) {
    for (const char* text : {"mode=TRAINING", "mode=TRANING", "mode=3"}) {
        auto r = BattleRequest::Parse(text);
        ASSERT_TRUE(r.ok()) << text << ": " << r.error();
        EXPECT_EQ(r.value().mode, GameMode::TRAINING) << text;
        EXPECT_NE(r.value().ToString().find("mode=TRANING"), std::string::npos) << r.value().ToString();
    }
    // A near miss is refused, not guessed at, and the message offers the proper spelling and the
    // number range instead of the stored name.
    auto bad = BattleRequest::Parse("mode=TRAINNING");
    ASSERT_FALSE(bad.ok());
    EXPECT_NE(bad.error().find("TRAINING or 0-3"), std::string::npos) << bad.error();
}

// Two option sets are merged: what shapes the run (seed, frames, battle, headless) comes from the
// recording, while the places it writes to come from the present command line.
TEST(Options, ARecordingsOptionsComeBackWithTodaysOutputs) {
    AppOptions rec = ParseOptions(Split("--headless --seed 9 --frames 40 --script s.jsonl --battle npc=2 "
                                        "--events old.jsonl --home /old"))
                         .value();
    // Gives no seed, frame count or battle, so the values checked below can only have come from
    // the recording.
    AppOptions now = ParseOptions(Split("--replay r.jsonl --events new.jsonl --home /new")).value();
    std::vector<std::string> ignored;
    auto o = AppOptions::FromRecording(rec.RunOptionsJson(), now, &ignored);
    ASSERT_TRUE(o.ok()) << o.error();
    EXPECT_TRUE(o.value().headless);
    EXPECT_EQ(o.value().seed, 9u);
    EXPECT_EQ(o.value().frames, 40);
    EXPECT_EQ(o.value().battle->npc, 2);
    EXPECT_EQ(o.value().events, "new.jsonl");
    EXPECT_EQ(o.value().home, "/new");
    // Where the recorded run lived and which script file it read are not taken, only said.
    EXPECT_EQ(o.value().script, "");
    // The whole list is compared, order included. The recorded events file was replaced as well,
    // yet it is not reported.
    EXPECT_EQ(ignored, (std::vector<std::string>{"home", "script"}));
}

TEST(Script, AcceptedLinesAndTheirTiming) {
    const char* text = R"(# comment lines and blank lines are skipped

{"frame": 40, "down": "ATK"}
{"t": 2.5, "hold": "BLOCK", "frames": 20}
{"frame": 3, "axis": [2, -0.5], "frames": 10}
{"on": "view:MenuView", "delay": 5, "click": "OnStartGame"}
{"on": "battleEnd", "key": "Escape"}
{"frame": 9, "text": "GIFT2026"}
{"frame": 9, "ads": {"rewarded": "fail"}}
{"frame": 10, "tap": true}
{"frame": 99, "quit": true}
)";
    auto r = ParseScript(text, "s.jsonl");
    ASSERT_TRUE(r.ok()) << r.error();
    const auto& l = r.value();
    // The text has eleven lines; the comment and the blank one yield no entry, which leaves nine.
    // The indexes below count entries, not lines of text.
    ASSERT_EQ(l.size(), 9u);
    EXPECT_EQ(l[0].kind, ScriptLine::Kind::Down);
    EXPECT_EQ(l[0].frame, 40);
    EXPECT_EQ(l[0].lineNo, 3);
    // A time in seconds is turned into a frame at 30 a second: 2.5 * 30 = 75.
    EXPECT_EQ(l[1].frame, 75);
    EXPECT_EQ(l[1].frames, 20);
    EXPECT_FLOAT_EQ(l[2].x, 1.0f); // clamped to the stick's range
    EXPECT_FLOAT_EQ(l[2].y, -0.5f);
    EXPECT_EQ(l[3].onType, "view");
    EXPECT_EQ(l[3].onValue, "MenuView");
    EXPECT_EQ(l[3].delay, 5);
    // "battleEnd" has no colon part, so the value is empty, which EventMatches takes as any event
    // of that type. With no delay given, it defaults to 1 frame.
    EXPECT_EQ(l[4].onValue, "");
    EXPECT_EQ(l[4].delay, 1);
    EXPECT_EQ(l[6].ads["rewarded"], "fail");
    EXPECT_EQ(l[8].kind, ScriptLine::Kind::Quit);
}

TEST(Script, AMalformedLineIsNamedByFileAndLine) {
    struct Case {
        const char* line;
        const char* why;
    } cases[] = {
        {R"({"frame": 1})", "exactly one action"},
        {R"({"down": "ATK"})", "exactly one of \"frame\", \"t\" or \"on\""},
        {R"({"frame": 1, "t": 2, "down": "ATK"})", "exactly one of"},
        {R"({"frame": 0, "down": "ATK"})", "\"frame\": expected a frame number from 1"},
        {R"({"frame": 1, "down": "ATK", "hold": "KI"})", "exactly one action"},
        {R"({"frame": 1, "axis": [1]})", "\"axis\": expected [x, y]"},
        {R"({"frame": 1, "key": "Hyper"})", "\"key\": unknown key \"Hyper\""},
        {R"({"frame": 1, "hold": "KI", "frames": 0})", "\"frames\": expected"},
        {R"({"frame": 1, "delay": 3, "tap": true})", "\"delay\" goes with \"on\""},
        {R"({"on": "", "tap": true})", "\"on\": expected"},
        {R"({"frame": 1, "quit": false})", "\"quit\": expected true"},
        {R"({"frame": 1, "practice": 3})", "\"practice\": expected an action name or an object"},
        {R"([1, 2])", "expected a JSON object"},
        {R"({"frame": 1, "down": )", "s.jsonl:2"},
    };
    for (const auto& c : cases) {
        std::string text = std::string(R"({"frame": 1, "tap": true})") + "\n" + c.line + "\n";
        auto r = ParseScript(text, "s.jsonl");
        ASSERT_FALSE(r.ok()) << c.line;
        EXPECT_EQ(r.error().rfind("s.jsonl:2", 0), 0u) << r.error();
        EXPECT_NE(r.error().find(c.why), std::string::npos) << c.line << " -> " << r.error();
    }
}

// The type must be equal first; then the wanted value is compared as text with the event's other
// fields, whatever they are called. An empty value accepts any event of the type.
TEST(Script, EventsMatchOnTypeAndAnyFieldValue) {
    nlohmann::json view{{"frame", 4}, {"type", "view"}, {"view", "MenuView"}};
    nlohmann::json end{{"frame", 9}, {"type", "battleEnd"}, {"isWin", true}};
    nlohmann::json scene{{"frame", 9}, {"type", "sceneLoaded"}, {"index", 2}};
    EXPECT_TRUE(EventMatches(view, "view", "MenuView"));
    EXPECT_TRUE(EventMatches(view, "view", ""));
    EXPECT_FALSE(EventMatches(view, "view", "ShopView"));
    EXPECT_FALSE(EventMatches(view, "dialog", "MenuView"));
    EXPECT_FALSE(EventMatches(view, "view", "4")); // the frame is not a value to match
    // Booleans and numbers are matched by their written form, so true matches "true" and, below,
    // an index of 2 matches "2".
    EXPECT_TRUE(EventMatches(end, "battleEnd", "true"));
    EXPECT_FALSE(EventMatches(end, "battleEnd", "false"));
    EXPECT_TRUE(EventMatches(scene, "sceneLoaded", "2"));
}

TEST(Recording, InputFramesRoundTrip) {
    sky::InputFrame f;
    // -0.5 is exact in binary, so the value survives the trip through JSON and the strict equality
    // below can hold.
    f.axes["Horizontal"] = -0.5f;
    f.buttons["ATK"] = true;
    f.buttons["SCREEN_TAP"] = true; // recorded under its stored name, as older builds read it
    f.back = true;
    const nlohmann::json j = InputFrameToJson(f);
    EXPECT_TRUE(j["buttons"].contains("SCREEN_TAB")) << j.dump();
    auto back = InputFrameFromJson(j);
    ASSERT_TRUE(back.ok()) << back.error();
    // Equality also proves the reader turns the stored SCREEN_TAB back into SCREEN_TAP; otherwise
    // the button would return under another name.
    EXPECT_EQ(back.value(), f);
    // Input of the wrong shape has to come back as an error result, not as an exception.
    EXPECT_FALSE(InputFrameFromJson(nlohmann::json{{"axes", "left"}}).ok());
}

} // namespace

// A tool following --events reads each event as soon as it is emitted, not at exit.
TEST(EventWriter, EachEventIsOnDiskAsAWholeLineAtOnce) {
    TempDir dir{"events"};
    auto file = dir / "events.jsonl";
    EventWriter w;
    std::string error;
    // The writer must be open before the first Emit: the events are not handed to it directly but
    // reach it through sky::Events.
    ASSERT_TRUE(w.Open(file.string(), error)) << error;
    sky::Events::Emit("probe", {{"n", 1}});
    sky::Events::Emit("probe", {{"n", 2}});
    // Reads the file while the writer is still open. Closing it first would flush whatever was
    // buffered and hide a late write, so Close comes after the checks.
    std::ifstream in(file);
    std::string first, second;
    ASSERT_TRUE(std::getline(in, first) && std::getline(in, second));
    EXPECT_EQ(nlohmann::json::parse(first).at("n"), 1);
    EXPECT_EQ(nlohmann::json::parse(second).at("n"), 2);
    w.Close();
}

// The help fits an 80-column terminal, and the manual page documents every option, exit status and
// variable the help names, so the two cannot drift apart.
TEST(Options, TheHelpFitsEightyColumnsAndTheManualPageCoversIt) {
    std::string help = HelpText();
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 80u) << line;
    // The page is found relative to the fixtures folder, two levels up and then into dist, so
    // moving either one breaks this path.
    std::ifstream file(std::string(SKYCLASH_TEST_FIXTURES) + "/../../dist/skyclash.6");
    ASSERT_TRUE(file) << "no manual page";
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function named man instead of a string.
    std::string man((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Two dashes, a letter, then one or more letters or dashes, so --at-frame is taken whole.
    std::regex option(R"(--[a-z][a-z-]+)");
    int options = 0;
    // The iterator keeps pointing into help, which is why the text is held in a variable for the
    // length of the loop.
    for (auto it = std::sregex_iterator(help.begin(), help.end(), option); it != std::sregex_iterator();
         ++it) {
        // The manual source writes each dash as a backslash and a dash, so --at-frame is looked up
        // as \-\-at\-frame.
        std::string roff = std::regex_replace(it->str(), std::regex("-"), "\\-");
        EXPECT_NE(man.find(roff), std::string::npos) << it->str() << " is not in the manual page";
        ++options;
    }
    EXPECT_GE(options, 15); // the pattern found the options at all
    // The newline is part of the search, so ".B 1" cannot be satisfied by a longer entry that
    // merely begins with it.
    for (const char* status : {".B 0\n", ".B 1\n", ".B 2\n", ".B 3\n", ".B 4\n"})
        EXPECT_NE(man.find(status), std::string::npos) << "exit status " << status;
    for (const char* var :
         {"SKYCLASH_GIFT_URL", "SDL_GAMECONTROLLERCONFIG", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        EXPECT_NE(man.find(var), std::string::npos) << var;
}
