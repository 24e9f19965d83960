#pragma once
// The online fight inside the game. While an online match is on, it runs the game's frames (the
// engine's frame driver): out of a fight each frame is an ordinary step and the connection is
// kept alive; in a fight it samples this player's controls once per frame and hands them to the
// rollback session, which steps the fight with both players' inputs as often as a rollback needs,
// or not at all while it waits. Frames run again after a rollback report no events and draw
// nothing; the frame is drawn once at the end. Both sides end on the first confirmed frame of a
// knock-out and hold that state. The same driver replays a recording of an online fight offline.
#include "net/Connector.h"
#include "net/FightHooks.h"
#include "net/RollbackSession.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sky {
class Engine;
class Node;
class Text;
} // namespace sky

namespace net {

// What the two sides agree on at connection. The host's setup names its fighter, the stage and
// the fight's random seed; the guest's names its fighter.
struct FightSetup {
    int fighter = 0;
    int map = 0;
    uint64_t seed = 0;
    bool operator==(const FightSetup&) const = default;
};
constexpr int kMaxSetupIndex = 63; // fighters and stages a setup can name (the data has fewer)
std::vector<uint8_t> EncodeSetup(const FightSetup& s);
// Nothing when the bytes are not a setup (wrong length or version, an index out of range).
std::optional<FightSetup> DecodeSetup(const std::vector<uint8_t>& bytes);
// The battle both sides load: the host's fighter on the left (player 1), the guest's on the right
// (player 2, a person), the host's stage; "player=I,npc=J,map=K,mode=VERSUS,p2=human".
std::string OnlineBattle(const FightSetup& host, const FightSetup& guest);

enum class FightOutcome { Waiting, Running, KnockOut, Desync, PeerLeft, Lost };

// A recording of an online fight: the battle, the seed and both players' input of every frame up
// to the end, enough to play the same fight offline.
struct OnlineRecording {
    std::string battle;
    uint64_t seed = 0;
    int player = 1; // the side that wrote it
    std::string stateHash;
    std::vector<std::array<uint32_t, 2>> inputs;
};
bool WriteOnlineRecording(const std::string& path, const OnlineRecording& r, std::string* error);
// Reads one back; every input is checked as a game would send it. Nothing, with the reason.
std::optional<OnlineRecording> ReadOnlineRecording(const std::string& path, std::string* error);

struct OnlineFightOptions {
    int localPlayer = 0;        // 0: the host, player 1 (left); 1: the guest, player 2
    int inputDelay = -1;        // frames (0-3); -1: from the round trip
    bool paceWallClock = false; // a headless run: each fight frame takes 1/30 s of wall time
    bool endRun = false;        // a headless run: the game quits when the fight is over
    bool showHud = true;
    std::string battle; // the battle request (for recordings)
    uint64_t seed = 0;
    std::string record;       // each fight's recording goes here (empty: only after a desync)
    std::string desyncFolder; // where a desync's recording goes when `record` is empty
    int driftAt = -1;         // tests: this side's fight is changed at this frame, so the two sides part
};

class OnlineFight {
public:
    // Takes over the engine's frames for the match on `connection`.
    static OnlineFight* Start(sky::Engine& engine, Connector& connection, OnlineFightOptions options);
    // Plays `rec` offline with the same driver (no connection): the fight ends after its inputs.
    static OnlineFight* StartReplay(sky::Engine& engine, OnlineRecording rec, bool endRun);
    static OnlineFight* Current();
    // Gives the engine's frames back (telling the other side when a fight is on).
    static void Stop();
    ~OnlineFight();
    OnlineFight(const OnlineFight&) = delete;
    OnlineFight& operator=(const OnlineFight&) = delete;

    FightOutcome Outcome() const { return outcome_; }
    // 1 or 2 once a knock-out decided the fight, else 0.
    int Winner() const { return winner_; }
    // This player's side: 0 the host (player 1), 1 the guest.
    int LocalPlayer() const { return options_.localPlayer; }
    const RollbackSession* Session() const { return session_.get(); }
    // What ended the fight, in words a player reads; empty while it runs and after a knock-out.
    std::string Problem() const { return problem_; }
    // For headless runs: 0 a knock-out (or no fight yet), 3 out of sync, 6 the other player left
    // or the connection was lost.
    int ExitStatus() const;
    // The line the fight's HUD shows about the connection, and the warning under it (empty: none).
    std::string HudLine() const;
    std::string HudWarning() const { return warning_; }
    // The merged inputs of the fight so far (both players, every confirmed frame).
    OnlineRecording Recording() const;

    // After a knock-out, once the battle is over: the two are still connected and may fight again
    // with the same fighters and stage (the next fight's seed follows from the first).
    bool BetweenFights() const;
    // This player asks for the next fight; it begins as soon as the other asks too.
    void AskRematch();
    bool RematchAsked() const { return rematchAsked_; }
    bool OtherAskedRematch() const { return peerRematch_; }
    // The fight being played or last played: 1, 2, ...
    int FightNumber() const { return fightNumber_; }

private:
    OnlineFight(sky::Engine& engine, Connector* connection, OnlineFightOptions options);
    void Frame(float dt, bool draw);
    void BeginFight(Fight& fight);
    void FightFrame(float dt, bool draw);
    void ReplayFrame(float dt, bool draw);
    void Finish(FightOutcome outcome);
    void BetweenFightsFrame(float dt, bool draw);
    void StartRematch();
    void SendRematch();
    void ReportSecond();
    void ShowHud();
    void Emit(const char* event, nlohmann::json fields) const;
    int WinnerNow() const;
    bool OverNow() const;

    sky::Engine& engine_;
    Connector* connection_; // none: a replay
    OnlineFightOptions options_;
    std::optional<OnlineRecording> replay_;
    Fight* fight_ = nullptr;     // the fight being played
    Fight* lastFight_ = nullptr; // the one played before (a rematch is a new fight)
    std::unique_ptr<FightHooks> hooks_;
    std::unique_ptr<RollbackSession> session_;
    FightOutcome outcome_ = FightOutcome::Waiting;
    int winner_ = 0;
    std::string problem_, warning_;
    int finishFrames_ = 0, problemFrames_ = 0; // frames spent making sure the other side has every input
    std::chrono::steady_clock::time_point nextTick_{}, lastReport_{}, fightStart_{};
    double stepMicros_ = 0, wallMsPerFrame_ = 0, meanStepUs_ = 0,
           maxStepUs_ = 0; // time in the session's steps
    uint64_t reportedRollbackFrames_ = 0, reportedStalls_ = 0;
    int warnSeconds_ = 0;
    int fightNumber_ = 1;
    uint64_t firstSeed_ = 0;
    bool rematchAsked_ = false, peerRematch_ = false;
    int rematchFrames_ = 0; // frames since the rematch was last asked for
    sky::Node* hud_ = nullptr;
    sky::Text* hudLine_ = nullptr;
    sky::Text* hudWarning_ = nullptr;
};

} // namespace net
