// A scripted headless fight recorded with --record and played back with --replay runs the same
// fight: the fight state hashes alike on every frame and the outcome is the same.
#include <cstring>
#include <filesystem>
#include <fstream>

#include "BattleFixture.h"
#include "app/GameRun.h"
#include "app/Options.h"
#include "battle/FightHash.h"
#include "foundation/EnumName.h"
#include "platform/Engine.h"

namespace {

// Hash of both fighters (position, health, energy, state) after every frame of one run.
class FightHashes {
public:
    FightHashes() {
        // The run makes its own engine; the first event it emits is where a frame hook can go in.
        listener_ = sky::Events::AddListener([this](const nlohmann::json&) {
            if (hooked_ || !sky::Engine::Current()) return;
            hooked_ = true;
            sky::engine().AddPostFrameHook([this] { hashes.push_back(Hash()); });
        });
    }
    ~FightHashes() { sky::Events::RemoveListener(listener_); }
    static uint64_t Hash() { return FightStateHash(); }
    std::vector<uint64_t> hashes;

private:
    int listener_ = -1;
    bool hooked_ = false;
};

// Approach, combo, block, blast, back off: a loop of inputs from the release of the fighters on.
std::string FightScript() {
    std::string s;
    for (int f = 110; f < 1700; f += 90) {
        s += "{\"frame\": " + std::to_string(f) + ", \"axis\": [1, 0.1], \"frames\": 30}\n";
        for (int a = 0; a < 6; ++a)
            s += "{\"frame\": " + std::to_string(f + 30 + a * 6) + ", \"down\": \"ATK\"}\n";
        s += "{\"frame\": " + std::to_string(f + 66) + ", \"hold\": \"BLOCK\", \"frames\": 12}\n";
        s += "{\"frame\": " + std::to_string(f + 80) + ", \"down\": \"KI\"}\n";
        s += "{\"frame\": " + std::to_string(f + 84) + ", \"axis\": [-0.4, 0.6], \"frames\": 6}\n";
    }
    return s;
}

int RunSkyclash(const std::vector<std::string>& args) {
    auto o = ParseOptions(args);
    EXPECT_TRUE(o.ok()) << o.error();
    return o.ok() ? RunGame(o.value()) : -1;
}

TEST(Replay, ARecordedScriptedFightReplaysFrameForFrame) {
    sky::Log::SetConsole(false);
    TempDir dir{"replay"};
    std::string script = dir.str() + "/fight.script", rec = dir.str() + "/fight.rec";
    std::ofstream(script) << FightScript();

    FightHashes recorded;
    ASSERT_EQ(RunSkyclash({"--headless", "--seed", "11", "--home", dir.str() + "/a", "--battle",
                           "player=0,npc=3,map=1,mode=VERSUS,difficulty=HARD", "--script", script, "--record",
                           rec, "--frames", "1800", "--dump", dir.str() + "/a.json"}),
              0);
    std::vector<uint64_t> first = recorded.hashes;

    FightHashes replayed;
    ASSERT_EQ(RunSkyclash({"--headless", "--home", dir.str() + "/b", "--replay", rec, "--dump",
                           dir.str() + "/b.json"}),
              0);

    ASSERT_GT(first.size(), 1700u);
    ASSERT_EQ(first.size(), replayed.hashes.size());
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(first[i], replayed.hashes[i]) << "the replay parts from the recording at frame " << i + 1;

    // Both runs end in the same state, and a fight did happen: somebody lost health.
    auto a = nlohmann::json::parse(std::ifstream(dir.str() + "/a.json"));
    auto b = nlohmann::json::parse(std::ifstream(dir.str() + "/b.json"));
    EXPECT_EQ(a["fighters"], b["fighters"]);
    EXPECT_EQ(a["battle"], b["battle"]);
    const auto& player = a["battle"]["player"];
    const auto& npc = a["battle"]["npc"];
    ASSERT_TRUE(player.is_object() && npc.is_object());
    EXPECT_TRUE(player["hp"] < player["maxHP"] || npc["hp"] < npc["maxHP"]);
}

// The replay itself compares the fight with the recording on every frame: a recording whose input
// was changed ends the replay with status 3 at the first frame the change shows in the fight, before
// the outcome could differ, and names the part of the fight that differs.
TEST(Replay, AReplayThatDriftsStopsAtTheFrameWhereItDrifts) {
    sky::Log::SetConsole(false);
    TempDir dir{"replay"};
    std::string script = dir.str() + "/fight.script", rec = dir.str() + "/fight.rec";
    std::ofstream(script) << FightScript();
    ASSERT_EQ(RunSkyclash({"--headless", "--seed", "11", "--home", dir.str() + "/a", "--battle",
                           "player=0,npc=3,map=1,mode=VERSUS,difficulty=HARD", "--script", script, "--record",
                           rec, "--frames", "600"}),
              0);
    // From frame 400 of the fight the player walks the other way for a second (whatever state the
    // fighter is in at frame 400, a second of other input changes the fight).
    std::string text, line;
    std::ifstream in(rec);
    bool changed = false;
    while (std::getline(in, line)) {
        auto j = nlohmann::json::parse(line);
        if (int f = j.value("frame", 0); f >= 400 && f < 430) {
            j["input"]["axes"]["Horizontal"] = -1.0;
            j["input"]["buttons"] = nlohmann::json::object();
            line = j.dump();
            changed = true;
        }
        text += line + "\n";
    }
    ASSERT_TRUE(changed);
    std::ofstream(rec, std::ios::trunc) << text;

    testing::internal::CaptureStderr();
    int status = RunSkyclash({"--headless", "--home", dir.str() + "/b", "--replay", rec});
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 3) << err;
    size_t at = err.find("drifts from the recording at frame ");
    ASSERT_NE(at, std::string::npos) << err;
    int frame = std::atoi(err.c_str() + at + std::strlen("drifts from the recording at frame "));
    EXPECT_GE(frame, 400) << err;
    EXPECT_LE(frame, 431) << err;
    // It names what drifted: the player's fighter moved otherwise.
    EXPECT_NE(err.find("part \"p1"), std::string::npos) << err;
}

// The fight's own events, one line each, from an --events file: what changes who wins. Lines about
// what is shown or heard (HUD, sounds, views, the read-outs' combo counts) are left out.
std::vector<std::string> FightEvents(const std::string& path) {
    std::vector<std::string> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded()) continue;
        std::string type = j.value("type", "");
        if (type == "state" || type == "hit" || type == "ko" || type == "battleEnd" || type == "fightStart")
            out.push_back(line);
    }
    return out;
}

// Every display and accessibility option leaves the fight alone: the same recording replays without
// drifting, with the same fight hashes and the same fight events, whichever of them are on.
TEST(Replay, DisplayOptionsNeverChangeTheFight) {
    sky::Log::SetConsole(false);
    TempDir dir{"replay"};
    std::string script = dir.str() + "/fight.script", rec = dir.str() + "/fight.rec";
    std::ofstream(script) << FightScript();
    FightHashes recorded;
    ASSERT_EQ(RunSkyclash({"--headless", "--seed", "11", "--home", dir.str() + "/a", "--battle",
                           "player=0,npc=3,map=1,mode=VERSUS,difficulty=HARD", "--script", script, "--record",
                           rec, "--frames", "1200", "--events", dir.str() + "/a.events"}),
              0);
    const std::vector<std::string> fight = FightEvents(dir.str() + "/a.events");
    ASSERT_GT(fight.size(), 20u);

    // Each display and sound option alone, then all at once.
    const std::vector<nlohmann::json> cases = {{{"NoShake", 1}},
                                               {{"ReducedFlashes", 1}},
                                               {{"HighContrast", 1}},
                                               {{"DebugHitboxes", 1}},
                                               {{"DebugReadouts", 1}},
                                               {{"StereoCues", 1}},
                                               {{"DistanceCue", 1}},
                                               {{"ColourMode", 1}},
                                               {{"ColourMode", 2}},
                                               {{"NoShake", 1},
                                                {"ReducedFlashes", 1},
                                                {"HighContrast", 1},
                                                {"DebugHitboxes", 1},
                                                {"DebugReadouts", 1},
                                                {"StereoCues", 1},
                                                {"DistanceCue", 1},
                                                {"ColourMode", 2}}};
    for (size_t c = 0; c < cases.size(); ++c) {
        std::string home = dir.str() + "/replay" + std::to_string(c);
        std::filesystem::create_directories(home);
        const nlohmann::json& prefs = cases[c];
        std::ofstream(home + "/prefs.json") << prefs.dump();
        FightHashes replayed;
        std::string events = home + "/events";
        EXPECT_EQ(RunSkyclash({"--headless", "--home", home, "--replay", rec, "--events", events}), 0)
            << "options " << prefs.dump();
        EXPECT_EQ(replayed.hashes, recorded.hashes) << "options " << prefs.dump();
        EXPECT_EQ(FightEvents(events), fight) << "options " << prefs.dump();
    }
}

// Recordings made by the Release desktop build (GCC, optimised; tools/record-replays.sh makes them
// again when the fight changes on purpose) replay without drifting in this build, which is the
// clang build under the address and undefined-behaviour sanitizers.
TEST(Replay, RecordingsOfTheReleaseBuildReplayWithoutDrift) {
    sky::Log::SetConsole(false);
    // The recordings name their scripts from the top of the sources, where they were made.
    const std::filesystem::path was = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(SKYCLASH_TEST_FIXTURES) / ".." / "..");
    int replayed = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(SKYCLASH_TEST_FIXTURES) + "/replays")) {
        if (entry.path().extension() != ".rec") continue;
        SCOPED_TRACE(entry.path().filename().string());
        TempDir dir;
        testing::internal::CaptureStderr();
        std::string home = (std::filesystem::path(dir.path()) / "h").string();
        int status = RunSkyclash({"--headless", "--home", home, "--replay", entry.path().string()});
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 0) << err << "(a change to the fight on purpose: run tools/record-replays.sh)";
        ++replayed;
    }
    std::filesystem::current_path(was);
    EXPECT_GE(replayed, 2);
}

} // namespace
