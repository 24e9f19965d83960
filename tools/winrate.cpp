// How the fight holds up against different players: N headless fights per difficulty, each with its
// own seed, fighters and stage, played by one kind of player. Prints one row per difficulty, then
// what the fights showed of the opponent (how fast it answers an attack, how often beams lock).
//
//   winrate [fights-per-difficulty] [max-seconds-per-fight] [--player KIND] [--seed-base N]
//           [--events FILE] [--all-decided] [--list] [--buffer]
//
// KIND: bot (the scripted player of fixed skill, the default), idle (touches nothing), block (holds
// BLOCK the whole fight), newcomer (ATK on a quarter of the frames, the stick at random), or one of
// the blind loops listed by --list. A blind loop repeats the same inputs whatever happens.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "automation/HeadlessBattle.h"
#include "battle/InGameGUI.h"
#include "battle/InGameManager.h"
#include "fighter/FightActions.h"
#include "fighter/FighterControl.h"
#include "fighter/states/SpecialMoveStates.h"
#include "platform/Events.h"
#include "platform/Input.h"
#include "platform/Log.h"

namespace {

constexpr const char* kSource = "pilot";

// A blind loop: `period` frames long; each step holds a button over [from, to) of the period.
struct Hold {
    const char* button;
    int from, to;
};
struct Loop {
    const char* name;
    const char* what;
    int period;
    std::vector<Hold> holds;
    float stickX = 0; // held towards the opponent's side when set (1 = towards it)
};

const std::vector<Loop>& Loops() {
    static const std::vector<Loop> loops = {
        {"loop-strong",
         "hold CHARGE 3 frames, ATK on the 2nd, BLOCK 6 frames, every 30 frames",
         30,
         {{"CHARGE", 0, 3}, {"ATK", 1, 2}, {"BLOCK", 3, 9}}},
        {"loop-mash", "ATK every 4 frames, nothing else", 4, {{"ATK", 0, 1}}},
        {"loop-combo-block",
         "4 ATK presses 4 frames apart, then BLOCK 14 frames, every 30 frames",
         30,
         {{"ATK", 0, 1}, {"ATK", 4, 5}, {"ATK", 8, 9}, {"ATK", 12, 13}, {"BLOCK", 16, 30}}},
        {"loop-counter",
         "CHARGE 2 frames with BLOCK on the 2nd, every 20 frames",
         20,
         {{"CHARGE", 0, 2}, {"BLOCK", 1, 2}}},
        {"loop-blast",
         "KI every 15 frames, CHARGE 30 frames every 60",
         60,
         {{"KI", 0, 1}, {"KI", 15, 16}, {"CHARGE", 25, 55}}},
        {"loop-teleport",
         "TELEPORT then 4 ATK presses, every 24 frames",
         24,
         {{"TELEPORT", 0, 1}, {"ATK", 8, 9}, {"ATK", 12, 13}, {"ATK", 16, 17}, {"ATK", 20, 21}}},
        {"loop-ultimate",
         "CHARGE 45 frames with KI on the 45th, every 60 frames",
         60,
         {{"CHARGE", 0, 45}, {"KI", 44, 45}}},
    };
    return loops;
}

const Loop* FindLoop(const std::string& name) {
    for (const Loop& l : Loops())
        if (name == l.name) return &l;
    return nullptr;
}

// Small generator of the pilot's own, apart from the game's.
struct PilotRandom {
    uint64_t s;
    float Next() {
        s ^= s >> 12;
        s ^= s << 25;
        s ^= s >> 27;
        return static_cast<float>((s * 0x2545F4914F6CDD1Dull) >> 40) / static_cast<float>(1ull << 24);
    }
};

void SetButton(const char* b, bool on) {
    sky::Input::SetButton(kSource, b, on);
}

// Drives the player's controls for one frame of `kind`. `f` counts frames since the fight began.
class Pilot {
public:
    Pilot(std::string kind, uint64_t seed) : kind_(std::move(kind)), rnd_{seed * 0x9E3779B97F4A7C15ull + 7} {
        loop_ = FindLoop(kind_);
    }
    void Frame(bool fighting, int64_t f) {
        for (const FightButtonAction& b : kFightButtons)
            SetButton(b.name, false);
        sky::Input::SetAxis(kSource, "Horizontal", 0);
        sky::Input::SetAxis(kSource, "Vertical", 0);
        if (!fighting) return;
        if (kind_ == "block") {
            SetButton("BLOCK", true);
        } else if (kind_ == "newcomer") {
            // A press is a button going down: never two frames in a row.
            bool press = !lastAtk_ && rnd_.Next() < 0.25f;
            SetButton("ATK", press);
            lastAtk_ = press;
            if (f % 15 == 0) {
                int dir = static_cast<int>(rnd_.Next() * 9.0f);
                stickX_ = float(dir % 3) - 1;
                stickY_ = float(dir / 3) - 1;
            }
            sky::Input::SetAxis(kSource, "Horizontal", stickX_);
            sky::Input::SetAxis(kSource, "Vertical", stickY_);
        } else if (loop_) {
            int t = static_cast<int>(f % loop_->period);
            for (const Hold& h : loop_->holds)
                if (t >= h.from && t < h.to) SetButton(h.button, true);
        }
    }

private:
    std::string kind_;
    const Loop* loop_ = nullptr;
    PilotRandom rnd_;
    bool lastAtk_ = false;
    float stickX_ = 0, stickY_ = 0;
};

bool KnownKind(const std::string& k) {
    return k == "bot" || k == "idle" || k == "block" || k == "newcomer" || FindLoop(k);
}

bool AttackState(const std::string& s) {
    return s == "AtkComboStateID" || s == "SuperMoveStateID";
}

// What the event stream of the fights shows: the opponent's answers to an attack and the beams.
struct Watch {
    int64_t playerAttackFrame = -1; // start of the player's current attack, -1 when none
    std::string npcState;
    std::map<int, int> reaction; // frames from the attack's start to the opponent's guard -> count
    int ultimates = 0;
    int nearPairs = 0; // both ultimates begun within a second
    int64_t playerUlt = -1000, npcUlt = -1000;
    int struggles = 0;
    bool pushShown = false;

    void OnState(const nlohmann::json& e) {
        if (e.value("reload", false)) return;
        std::string who = e.value("fighter", ""), st = e.value("state", "");
        int64_t frame = e.value("frame", int64_t{0});
        if (who == "player") {
            if (AttackState(st)) {
                if (playerAttackFrame < 0) playerAttackFrame = frame;
            } else {
                playerAttackFrame = -1;
            }
        } else if (who == "npc") {
            if (st == "BlockStateID" && npcState != "BlockStateID" && playerAttackFrame >= 0)
                ++reaction[static_cast<int>(frame - playerAttackFrame)];
            npcState = st;
        }
        if (st == "UltimateMoveStateID") {
            ++ultimates;
            int64_t& mine = who == "player" ? playerUlt : npcUlt;
            const int64_t other = who == "player" ? npcUlt : playerUlt;
            mine = frame;
            if (other >= 0 && frame - other <= 30) ++nearPairs;
        }
    }
    void EachFrame(const InGameManager* b) {
        // A struggle: the player's beam has met the opponent's and the two are locked.
        bool locked = false;
        if (auto* f = b ? dynamic_cast<FighterControl*>(b->playerP1) : nullptr)
            if (auto* u = dynamic_cast<UltimateMoveStateBase*>(f->currentState)) locked = u->hitUltimateMove;
        if (locked && !pushShown) ++struggles;
        pushShown = locked;
    }
};

std::string Distribution(const std::map<int, int>& m) {
    int n = 0;
    for (auto& [k, v] : m)
        n += v;
    if (n == 0) return "no guard raised during an attack";
    std::vector<int> all;
    for (auto& [k, v] : m)
        all.insert(all.end(), size_t(v), k);
    char buf[160];
    std::snprintf(buf, sizeof buf, "%d guards: min %d, median %d, max %d frames; at 0-2 frames %d", n,
                  all.front(), all[all.size() / 2], all.back(),
                  int(std::count_if(all.begin(), all.end(), [](int x) { return x <= 2; })));
    return buf;
}

// Presses made a few frames before the fighter can act, in a training fight against a standing
// dummy: for each case, the frames from the press to the move it asks for, or "lost".
struct Probe {
    HeadlessBattle run;
    std::vector<std::pair<int64_t, std::string>> states; // (frame, state) of the player's switches
    int listener;
    explicit Probe(HeadlessBattle::Options o) : run(std::move(o)) {
        listener = sky::Events::AddListener("state", [this](const nlohmann::json& e) {
            if (e.value("fighter", "") == "player")
                states.emplace_back(e.value("frame", int64_t{0}), e.value("state", ""));
        });
    }
    ~Probe() { sky::Events::RemoveListener(listener); }
    // Runs one frame with these buttons held.
    void Frame(std::initializer_list<const char*> held) {
        for (const FightButtonAction& b : kFightButtons)
            SetButton(b.name, false);
        for (const char* b : held)
            SetButton(b, true);
        run.Step();
    }
    int64_t Now() const { return sky::Time().frameCount; }
    // Waits for the fighter to stand idle for a while.
    void Settle() {
        for (int i = 0; i < 600; ++i) {
            Frame({});
            if (!states.empty() && states.back().second == "IdleStateID" && Now() - states.back().first > 20)
                return;
        }
    }
    // The frames from a press made at `from` to the n-th entry of `state` after it (0: on the
    // frame of the press), -1 when it never came. A step's events carry the next frame's number.
    int FramesTo(int64_t from, const std::string& state, int nth = 1) {
        int seen = 0;
        for (auto& [f, s] : states)
            if (f > from && s == state && ++seen == nth) return static_cast<int>(f - from - 1);
        return -1;
    }
};

std::string Frames(int f) {
    return f < 0 ? "lost" : std::to_string(f);
}

int BufferProbe(uint64_t seed) {
    HeadlessBattle::Options o;
    o.seed = seed;
    o.home = (std::filesystem::temp_directory_path() / ("skyclash-probe-" + std::to_string(seed))).string();
    std::filesystem::remove_all(o.home);
    o.request.mode = GameMode::TRAINING;
    o.request.practice = {{"practice", "stand"}, {"energy", "unlimited"}};
    Probe p(o);
    for (int i = 0; i < 300 && !(p.run.battle() && p.run.battle()->phase == InGameManager::Phase::Fighting);
         ++i)
        p.Frame({});
    p.Settle();
    std::printf("press-to-action, frames (lost: the press did nothing)\n");
    // ATK pressed after `first` was held `firstFrames` frames and then `gap` frames of nothing: how
    // many frames until the combo starts (or lost).
    auto atkAfter = [&](const char* first, int firstFrames, int gap) {
        p.Settle();
        p.states.clear();
        for (int i = 0; i < firstFrames; ++i)
            p.Frame({first});
        for (int i = 0; i < gap; ++i)
            p.Frame({});
        int64_t press = p.Now();
        p.Frame({"ATK"});
        for (int i = 0; i < 30; ++i)
            p.Frame({});
        return p.FramesTo(press, "AtkComboStateID");
    };
    std::printf("2nd ATK k frames into a combo step:");
    for (int k = 2; k <= 14; ++k)
        std::printf(" k=%d:%s", k, Frames(atkAfter("ATK", 1, k - 1)).c_str());
    std::printf("\n");
    std::printf("ATK on the frame BLOCK is released: %s\n", Frames(atkAfter("BLOCK", 10, 0)).c_str());
    std::printf("ATK k frames after KI:");
    for (int k = 1; k <= 16; ++k)
        std::printf(" k=%d:%s", k, Frames(atkAfter("KI", 1, k - 1)).c_str());
    std::printf("\n");
    struct Pair {
        const char* second;
        const char* state;
        const char* move;
    };
    for (Pair q :
         {Pair{"ATK", "SuperMoveStateID", "strong attack"}, Pair{"KI", "UltimateMoveStateID", "ultimate"},
          Pair{"BLOCK", "CounterStateID", "counter"}}) {
        p.Settle();
        p.states.clear();
        int64_t press = p.Now();
        p.Frame({"CHARGE", q.second});
        for (int i = 0; i < 5; ++i)
            p.Frame({"CHARGE"});
        for (int i = 0; i < 10; ++i)
            p.Frame({});
        std::printf("CHARGE + %s on the same frame -> %s: %s\n", q.second, q.move,
                    Frames(p.FramesTo(press, q.state)).c_str());
        for (int i = 0; i < 200; ++i)
            p.Frame({});
    }
    // The two buttons d frames apart (d: CHARGE's frame minus the other's; both held once pressed),
    // frames from the later press to the move, "lost" when the move never came.
    for (Pair q :
         {Pair{"ATK", "SuperMoveStateID", "strong attack"}, Pair{"KI", "UltimateMoveStateID", "ultimate"},
          Pair{"BLOCK", "CounterStateID", "counter"}}) {
        std::printf("CHARGE d frames after %s -> %s:", q.second, q.move);
        for (int d = -3; d <= 3; ++d) {
            p.Settle();
            p.states.clear();
            int64_t press = 0;
            for (int t = std::min(0, d); t <= std::max(0, d) + 5; ++t) {
                if (t == std::max(0, d)) press = p.Now();
                if (t >= 0 && t >= d)
                    p.Frame({"CHARGE", q.second});
                else
                    p.Frame({t >= 0 ? q.second : "CHARGE"});
            }
            for (int i = 0; i < 10; ++i)
                p.Frame({});
            std::printf(" d=%d:%s", d, Frames(p.FramesTo(press, q.state)).c_str());
            for (int i = 0; i < 200; ++i)
                p.Frame({});
        }
        std::printf("\n");
    }
    std::filesystem::remove_all(o.home);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> pos;
    std::string kind = "bot";
    uint64_t seedBase = 1000;
    std::string eventsPath;  // every event of every fight, one JSON line each, when given
    bool allDecided = false; // exit with 3 when a fight ran out of time undecided
    int undecided = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--player" && i + 1 < argc) {
            kind = argv[++i];
        } else if (a == "--seed-base" && i + 1 < argc) {
            seedBase = std::strtoull(argv[++i], nullptr, 10);
        } else if (a == "--all-decided") {
            allDecided = true;
        } else if (a == "--events" && i + 1 < argc) {
            eventsPath = argv[++i];
        } else if (a == "--buffer") {
            sky::Log::SetConsole(false);
            return BufferProbe(seedBase);
        } else if (a == "--list") {
            for (const Loop& l : Loops())
                std::printf("%-18s %s\n", l.name, l.what);
            return 0;
        } else {
            pos.push_back(a);
        }
    }
    int fights = pos.size() > 0 ? std::atoi(pos[0].c_str()) : 12;
    int maxSeconds = pos.size() > 1 ? std::atoi(pos[1].c_str()) : 240;
    if (fights < 1 || maxSeconds < 10 || !KnownKind(kind)) {
        std::fprintf(stderr, "usage: winrate [fights-per-difficulty >= 1] [max-seconds-per-fight >= 10] "
                             "[--player bot|idle|block|newcomer|LOOP] [--seed-base N] [--list]\n");
        return 2;
    }
    sky::Log::SetConsole(false);
    std::string root = (std::filesystem::temp_directory_path() / "skyclash-winrate").string();
    const char* names[] = {"EASY", "MEDIUM", "HARD", "HELL"};
    // Fighters anyone can pick at the start; the opponent is a different one of the roster.
    const int players[] = {0, 1, 2, 3, 11};
    const int roster = 12;

    std::printf("player: %s\n", kind.c_str());
    std::printf("%-8s %6s %6s %6s %8s %10s %12s %12s %12s\n", "level", "fights", "wins", "losses",
                "undecided", "win rate", "avg seconds", "loss seconds", "longest loss");
    std::vector<std::string> watchLines;
    for (int d = 0; d < 4; ++d) {
        int wins = 0, losses = 0, open = 0;
        double seconds = 0, lossSeconds = 0, longestLoss = 0;
        Watch watch;
        int l1 = sky::Events::AddListener("state", [&](const nlohmann::json& e) { watch.OnState(e); });
        FILE* events = eventsPath.empty() ? nullptr : std::fopen(eventsPath.c_str(), d == 0 ? "w" : "a");
        int l2 = events ? sky::Events::AddListener([&](const nlohmann::json& e) {
            std::fprintf(events, "%s\n", e.dump().c_str());
        })
                        : -1;
        for (int i = 0; i < fights; ++i) {
            uint64_t seed = seedBase * (d + 1) + static_cast<uint64_t>(i);
            int player = players[i % 5];
            int npc = (player + 1 + (i * 7) % (roster - 1)) % roster;
            HeadlessBattle::Options o;
            o.seed = seed;
            o.home = root + "/" + std::to_string(seed);
            std::filesystem::remove_all(o.home);
            o.request.player = player;
            o.request.npc = npc;
            o.request.map = i % 5;
            o.request.mode = GameMode::VERSUS;
            o.request.difficulty = static_cast<GameDifficulty>(d);
            if (kind == "bot") o.bot = BotSkill{};
            HeadlessBattle run(o);
            Pilot pilot(kind, seed);
            int64_t fightFrames = 0, endFrame = -1;
            watch.playerAttackFrame = -1;
            watch.npcState.clear();
            watch.playerUlt = watch.npcUlt = -1000;
            watch.pushShown = false;
            while (run.frame() < int64_t{maxSeconds} * 30 && !run.resultShown() && run.dataError().empty()) {
                InGameManager* b = run.battle();
                bool fighting = b && b->phase == InGameManager::Phase::Fighting;
                if (kind != "bot") pilot.Frame(fighting, fightFrames);
                if (fighting) ++fightFrames;
                run.Step();
                if (endFrame < 0 && run.battle() && run.battle()->battleEnded) endFrame = fightFrames;
                watch.EachFrame(run.battle());
            }
            if (!run.dataError().empty()) {
                std::fprintf(stderr, "data error: %s\n", run.dataError().c_str());
                return 1;
            }
            InGameManager* b = run.battle();
            if (run.resultShown() && b && b->battleEnded) {
                (b->battleWon ? wins : losses)++;
                // Seconds of fighting until the fight was decided.
                seconds += endFrame / 30.0;
                if (!b->battleWon) {
                    lossSeconds += endFrame / 30.0;
                    longestLoss = std::max(longestLoss, endFrame / 30.0);
                }
            } else {
                ++open;
            }
        }
        sky::Events::RemoveListener(l1);
        if (events) {
            sky::Events::RemoveListener(l2);
            std::fclose(events);
        }
        int decidedCount = wins + losses;
        undecided += open;
        std::printf("%-8s %6d %6d %6d %8d %9.0f%% %12.1f %12.1f %12.1f\n", names[d], fights, wins, losses,
                    open, fights ? 100.0 * wins / fights : 0.0, decidedCount ? seconds / decidedCount : 0.0,
                    losses ? lossSeconds / losses : 0.0, longestLoss);
        char buf[256];
        std::snprintf(buf, sizeof buf,
                      "%-8s guard after an attack began: %s; ultimates %d (%d pairs within 1 s), struggles "
                      "%d (%.1f per 100)",
                      names[d], Distribution(watch.reaction).c_str(), watch.ultimates, watch.nearPairs,
                      watch.struggles, watch.ultimates ? 100.0 * watch.struggles / watch.ultimates : 0.0);
        watchLines.push_back(buf);
        std::fflush(stdout);
    }
    for (const std::string& l : watchLines)
        std::printf("%s\n", l.c_str());
    std::filesystem::remove_all(root);
    return allDecided && undecided > 0 ? 3 : 0;
}
