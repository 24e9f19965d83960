// A scripted headless fight recorded with --record and played back with --replay runs the same
// fight: the fight state hashes alike on every frame and the outcome is the same.
#include <cstring>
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
    TempDir dir;
    std::string script = dir.path() + "/fight.script", rec = dir.path() + "/fight.rec";
    std::ofstream(script) << FightScript();

    FightHashes recorded;
    ASSERT_EQ(RunSkyclash({"--headless", "--seed", "11", "--home", dir.path() + "/a", "--battle",
                           "player=0,npc=3,map=1,mode=VERSUS,difficulty=HARD", "--script", script, "--record",
                           rec, "--frames", "1800", "--dump", dir.path() + "/a.json"}),
              0);
    std::vector<uint64_t> first = recorded.hashes;

    FightHashes replayed;
    ASSERT_EQ(RunSkyclash({"--headless", "--home", dir.path() + "/b", "--replay", rec, "--dump",
                           dir.path() + "/b.json"}),
              0);

    ASSERT_GT(first.size(), 1700u);
    ASSERT_EQ(first.size(), replayed.hashes.size());
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(first[i], replayed.hashes[i]) << "the replay parts from the recording at frame " << i + 1;

    // Both runs end in the same state, and a fight did happen: somebody lost health.
    auto a = nlohmann::json::parse(std::ifstream(dir.path() + "/a.json"));
    auto b = nlohmann::json::parse(std::ifstream(dir.path() + "/b.json"));
    EXPECT_EQ(a["fighters"], b["fighters"]);
    EXPECT_EQ(a["battle"], b["battle"]);
    const auto& player = a["battle"]["player"];
    const auto& npc = a["battle"]["npc"];
    ASSERT_TRUE(player.is_object() && npc.is_object());
    EXPECT_TRUE(player["hp"] < player["maxHP"] || npc["hp"] < npc["maxHP"]);
}

// The replay itself compares the fight with the recording on every frame: a recording whose input
// was changed at one frame ends the replay with status 3 at that frame, before the outcome could
// differ.
TEST(Replay, AReplayThatDriftsStopsAtTheFrameWhereItDrifts) {
    sky::Log::SetConsole(false);
    TempDir dir;
    std::string script = dir.path() + "/fight.script", rec = dir.path() + "/fight.rec";
    std::ofstream(script) << FightScript();
    ASSERT_EQ(RunSkyclash({"--headless", "--seed", "11", "--home", dir.path() + "/a", "--battle",
                           "player=0,npc=3,map=1,mode=VERSUS,difficulty=HARD", "--script", script, "--record",
                           rec, "--frames", "600"}),
              0);
    // Frame 400 of the fight: the player now walks the other way.
    std::string text, line;
    std::ifstream in(rec);
    bool changed = false;
    while (std::getline(in, line)) {
        auto j = nlohmann::json::parse(line);
        if (j.value("frame", 0) == 400) {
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
    int status = RunSkyclash({"--headless", "--home", dir.path() + "/b", "--replay", rec});
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 3) << err;
    EXPECT_NE(err.find("drifts from the recording at frame 400"), std::string::npos) << err;
}

} // namespace
