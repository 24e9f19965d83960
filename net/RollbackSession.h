#pragma once
// Rollback netplay over a PeerLink. Each side runs the whole fight. Its own input for a frame goes
// out at once (and again in every datagram until the opponent acknowledges it); the opponent's
// input for a frame not heard yet is predicted by repeating the last one heard. When the real input
// arrives and differs from the prediction, the session restores the state saved at that frame and
// simulates up to the present again. It never runs more than maxRollback frames past the last frame
// whose inputs are all known: then it waits (a stall) rather than drift. The side that runs ahead
// of the other skips a frame now and then so both stay level, and every checkInterval frames the
// sides compare the hash of a confirmed state: a mismatch ends the fight as out of sync.
#include "net/PeerLink.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace net {

// What the session needs of a simulation; the fight implements it, and so does the small test fight.
class SimulationHooks {
public:
    virtual ~SimulationHooks() = default;
    // Keep the present state under slot (0..kStateSlots-1), replacing what was there.
    virtual void Save(int slot) = 0;
    virtual void Restore(int slot) = 0;
    // Simulate one frame with player 1's and player 2's inputs.
    virtual void Step(uint32_t p1, uint32_t p2) = 0;
    virtual uint64_t Hash() = 0;
    // True once the fight in the present state is over (a knock-out); the session then ends it at
    // the first confirmed frame that is over, on both sides alike.
    virtual bool Over() { return false; }
};

constexpr int kStateSlots = 16;

struct SessionConfig {
    int localPlayer = 0; // 0: this side plays player 1 (the host), 1: player 2
    int inputDelay = 0;  // frames between reading an input and the frame it applies to (0-3)
    int maxRollback = 8; // at most 8 frames past the confirmed ones, then stall
    int checkInterval = 30;
    int frameMs = 33;
    uint32_t inputMask = 0xffffffffu;       // bits an input may use; a datagram with others is dropped
    bool (*validInput)(uint32_t) = nullptr; // a finer check of each input (bounds); none: the mask only
    int maxFrames = 30 * 60 * 30;           // the longest fight kept (30 minutes)
};

// The automatic input delay for a round trip: about half the round trip, in frames, at most 3.
int InputDelayForRtt(int rttMs, int frameMs);

struct SessionStats {
    uint64_t ticks = 0;
    uint64_t framesSimulated = 0; // first runs and re-runs
    uint64_t rollbacks = 0;
    uint64_t rollbackFrames = 0; // frames simulated again
    int maxRollbackFrames = 0;
    uint64_t stalls = 0;    // ticks spent waiting for the opponent's inputs
    uint64_t syncWaits = 0; // ticks skipped to let the opponent catch up
    uint64_t packetsSent = 0;
    uint64_t packetsReceived = 0;
    uint64_t packetsRejected = 0;
};

enum class SessionState { Running, Ended, Desynced, PeerLeft, Lost };

class RollbackSession {
public:
    RollbackSession(SimulationHooks& sim, PeerLink& link, SessionConfig config);

    enum class Tick { Advanced, Stalled, Waited, Ended };
    // One frame of the game loop: reads the network, rolls back where a prediction was wrong, and
    // simulates one more frame with localInput unless it must wait. Call once per frame.
    Tick Step(uint32_t localInput);
    // Tells the other side this one leaves (the player quit).
    void Leave();

    SessionState State() const { return state_; }
    // The next frame to simulate; the simulation's present state is the state at this frame.
    int Frame() const { return frame_; }
    // Every input of frames before this one is known on this side.
    int ConfirmedFrames() const { return remoteCount_ < frame_ ? remoteCount_ : frame_; }
    // The frame the fight ended on (both sides agree on it), once known; the simulation then holds
    // the state at that frame.
    std::optional<int> EndFrame() const { return endFrame_; }
    // Both players' inputs of every confirmed frame, player 1 first: replaying them offline from the
    // start makes the same fight.
    std::vector<std::array<uint32_t, 2>> ConfirmedInputs() const;
    // True when the opponent has acknowledged all of this side's inputs up to the end frame, so
    // leaving cannot strand it.
    bool PeerHasEverything() const;

    const SessionStats& Stats() const { return stats_; }
    int InputDelay() const { return config_.inputDelay; }
    int FramesAhead() const { return frame_ - ConfirmedFrames(); }
    // For a desync: the frame checked and both hashes.
    const DesyncMsg& Desync() const { return desync_; }
    // What ended the fight, in words a player reads; empty while it runs or when it ended normally.
    std::string Problem() const;

private:
    void ReadNetwork();
    bool AcceptInput(const InputMsg& m);
    void RollBack();
    void SimulateFrame(int f);
    uint32_t RemoteInputFor(int f) const;
    void UpdateChecks();
    void AddCheck(int f);
    void CompareChecks();
    void SendInputs();
    void TimeSync();
    void MarkDesync(uint32_t frame, uint64_t mine, uint64_t theirs, bool tell);

    SimulationHooks& sim_;
    PeerLink& link_;
    SessionConfig config_;
    SessionState state_ = SessionState::Running;
    SessionStats stats_;
    int frame_ = 0;
    std::vector<uint32_t> local_;  // this side's input by frame (the first inputDelay are neutral)
    std::vector<uint32_t> remote_; // the opponent's confirmed inputs, frames 0..remoteCount_-1
    int remoteCount_ = 0;
    std::vector<uint32_t> usedRemote_; // the opponent's input each frame was simulated with
    std::vector<uint64_t> hashes_;     // hash of the state at each frame, as last simulated
    std::vector<uint8_t> over_;        // whether the state at each frame is over
    int rollbackFrom_ = -1;            // earliest frame simulated with a wrong prediction
    int peerAck_ = -1;                 // last frame of our inputs the opponent has
    uint32_t peerFrame_ = 0;
    int peerAdvantage_ = 0;
    int advantageSum_ = 0, advantageCount_ = 0, waitFrames_ = 0, lastSyncFrame_ = 0;
    std::map<uint32_t, uint64_t> ourChecks_, theirChecks_;
    uint32_t newestCheck_ = 0;
    int scannedTo_ = 0; // confirmed frames looked at for checks and the end
    std::optional<int> endFrame_;
    DesyncMsg desync_;
};

} // namespace net
