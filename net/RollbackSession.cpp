/*
 * Runs one side of a rollback fight, one tick at a time. A tick drains the link, re-simulates from
 * the earliest wrongly predicted frame, examines states that have become final, and only then
 * simulates a new frame, stalls or waits. That order matters: the checks read hashes_ and over_,
 * which are right only after the re-run has overwritten them. local_, remote_ and the per-frame
 * vectors are indexed by frame number, while saved states share kStateSlots slots by frame modulo.
 * Running ticks end by sending the unacknowledged inputs, even when no frame was simulated.
 */
#include "net/RollbackSession.h"

#include <algorithm>

namespace net {

// Rounds half the round trip to the nearest frame: 100 ms at 33 ms a frame gives (50 + 16) / 33 =
// 2.
int InputDelayForRtt(int rttMs, int frameMs) {
    if (frameMs <= 0) return 0;
    return std::clamp((rttMs / 2 + frameMs / 2) / frameMs, 0, 3);
}

RollbackSession::RollbackSession(SimulationHooks& sim, PeerLink& link, SessionConfig config)
    : sim_(sim), link_(link), config_(config) {
    config_.inputDelay = std::clamp(config_.inputDelay, 0, 3);
    // The cap of 12 keeps the rollback window shorter than the 16 slots, so a frame that may still
    // be restored has not been overwritten by a newer one.
    config_.maxRollback = std::clamp(config_.maxRollback, 1, kStateSlots - 4);
    config_.checkInterval = std::max(config_.checkInterval, 1);
    // These zeros shift every later input: with a delay of 2, the input read at frame 0 lands at
    // index 2.
    local_.assign(static_cast<size_t>(config_.inputDelay), 0);
}

RollbackSession::Tick RollbackSession::Step(uint32_t localInput) {
    ++stats_.ticks;
    ReadNetwork();
    // After the end the opponent may still lack our last inputs, so they keep going out, and a
    // late hash can still turn the result into a desync.
    if (state_ == SessionState::Ended) {
        CompareChecks();
        if (state_ == SessionState::Ended) SendInputs();
        return Tick::Ended;
    }
    if (state_ != SessionState::Running) return Tick::Ended;
    if (rollbackFrom_ >= 0) RollBack();
    UpdateChecks();
    if (state_ != SessionState::Running) {
        if (state_ == SessionState::Ended) SendInputs();
        return Tick::Ended;
    }
    // With maxRollback 8 and remoteCount_ 10, frames 10 to 17 run on predictions and frame 18
    // stalls. Sending goes on meanwhile, since the opponent may be stalled on a lost datagram of
    // ours.
    if (frame_ - remoteCount_ >= config_.maxRollback || frame_ >= config_.maxFrames) {
        ++stats_.stalls;
        SendInputs();
        return Tick::Stalled;
    }
    TimeSync();
    if (waitFrames_ > 0) {
        --waitFrames_;
        ++stats_.syncWaits;
        SendInputs();
        return Tick::Waited;
    }
    // Pushed only on ticks that simulate a frame, which keeps local_ exactly inputDelay entries
    // longer than frame_; input from a stalled or waited tick is discarded.
    local_.push_back(localInput & config_.inputMask);
    SimulateFrame(frame_);
    ++frame_;
    UpdateChecks();
    SendInputs();
    return state_ == SessionState::Running ? Tick::Advanced : Tick::Ended;
}

void RollbackSession::Leave() {
    if (state_ == SessionState::Running || state_ == SessionState::Ended) link_.Close(ByeReason::Quit);
}

void RollbackSession::ReadNetwork() {
    link_.Poll();
    while (auto msg = link_.NextGameMessage()) {
        ByteReader r(msg->body);
        ++stats_.packetsReceived;
        if (msg->type == MsgType::Input) {
            auto m = DecodeInput(r);
            if (!m || !AcceptInput(*m)) {
                ++stats_.packetsRejected;
                continue;
            }
        } else if (msg->type == MsgType::Desync) {
            auto m = DecodeDesync(r);
            if (!m) {
                ++stats_.packetsRejected;
                continue;
            }
            // The message is written from the sender's view, so its "yours" is our hash and its
            // "mine" is theirs.
            if (state_ == SessionState::Running || state_ == SessionState::Ended)
                MarkDesync(m->frame, m->yours, m->mine, false);
        }
    }
    // Looked at after the inbox is drained, so inputs that arrived before a goodbye still count. A
    // fight that has already ended stays Ended when the link goes down.
    LinkState ls = link_.State();
    if (state_ == SessionState::Running) {
        if (ls == LinkState::PeerLeft)
            state_ = SessionState::PeerLeft;
        else if (ls != LinkState::Connected)
            state_ = SessionState::Lost;
    }
}

// Returns false before anything is changed, so a rejected message leaves no partial state. Inputs
// are taken strictly in sequence: with remoteCount_ at 5, a message starting at 3 with four inputs
// skips 3 and 4 and appends 5 and 6.
bool RollbackSession::AcceptInput(const InputMsg& m) {
    for (uint32_t in : m.inputs)
        if ((in & ~config_.inputMask) || (config_.validInput && !config_.validInput(in))) return false;
    // The opponent cannot be far ahead of us: it stalls maxRollback frames past our inputs.
    const int64_t horizon = static_cast<int64_t>(frame_) + config_.inputDelay + config_.maxRollback + 8;
    if (m.start > horizon + kMaxInputsPerPacket || m.ack > static_cast<int32_t>(local_.size()) + 64 ||
        m.senderFrame > horizon + 64)
        return false;
    for (size_t i = 0; i < m.inputs.size(); ++i) {
        int64_t g = static_cast<int64_t>(m.start) + static_cast<int64_t>(i);
        if (g < remoteCount_) continue;
        if (g > remoteCount_ || g >= config_.maxFrames) break; // a gap: a later datagram repeats these
        remote_.push_back(m.inputs[i]);
        ++remoteCount_;
        // Only frames already simulated can have used a wrong prediction; the earliest one is kept
        // because the re-run from there covers the rest.
        if (g < frame_ && usedRemote_[static_cast<size_t>(g)] != m.inputs[i] &&
            (rollbackFrom_ < 0 || g < rollbackFrom_))
            rollbackFrom_ = static_cast<int>(g);
    }
    // A late, older datagram must not lower the acknowledgement, and an ack beyond our inputs is
    // cut to the last index so SendInputs stays inside local_.
    peerAck_ = std::max(peerAck_, std::min(m.ack, static_cast<int32_t>(local_.size()) - 1));
    peerFrame_ = std::max(peerFrame_, m.senderFrame);
    peerAdvantage_ = m.advantage;
    if (m.checkFrame > 0 && m.checkFrame <= horizon) {
        theirChecks_[m.checkFrame] = m.checkHash;
        while (theirChecks_.size() > 16)
            theirChecks_.erase(theirChecks_.begin());
    }
    return true;
}

uint32_t RollbackSession::RemoteInputFor(int f) const {
    if (f < remoteCount_) return remote_[static_cast<size_t>(f)];
    return remoteCount_ > 0 ? remote_.back() : 0; // the prediction: the last input heard, held
}

// Saves and hashes before stepping, so slot and hash f describe the state before frame f's inputs.
// Restoring f therefore allows that frame to be played again with a corrected input.
void RollbackSession::SimulateFrame(int f) {
    size_t i = static_cast<size_t>(f);
    if (hashes_.size() <= i) {
        hashes_.resize(i + 1);
        over_.resize(i + 1);
        usedRemote_.resize(i + 1);
    }
    sim_.Save(f % kStateSlots);
    hashes_[i] = sim_.Hash();
    over_[i] = sim_.Over() ? 1 : 0;
    uint32_t mine = local_[i], theirs = RemoteInputFor(f);
    usedRemote_[i] = theirs;
    if (config_.localPlayer == 0)
        sim_.Step(mine, theirs);
    else
        sim_.Step(theirs, mine);
    ++stats_.framesSimulated;
}

void RollbackSession::RollBack() {
    int from = rollbackFrom_;
    rollbackFrom_ = -1;
    if (from >= frame_) return;
    sim_.Restore(from % kStateSlots);
    // Each re-run frame looks up its remote input anew, so one pass repairs every misprediction
    // known by now. From 12 with frame_ at 15, it replays 12, 13 and 14.
    for (int g = from; g < frame_; ++g)
        SimulateFrame(g);
    int n = frame_ - from;
    ++stats_.rollbacks;
    stats_.rollbackFrames += static_cast<uint64_t>(n);
    stats_.maxRollbackFrames = std::max(stats_.maxRollbackFrames, n);
}

// The state at frame f depends on inputs 0 to f-1, so with remoteCount_ 20 and frame_ 25 the state
// at 20 is already final. scannedTo_ makes sure each one is examined once, in order.
void RollbackSession::UpdateChecks() {
    // A state is final once every input before it is known; hashes_ holds states simulated so far.
    int last = std::min(remoteCount_, frame_ - 1);
    for (int f = scannedTo_ + 1; f <= last; ++f) {
        scannedTo_ = f;
        if (f > 0 && f % config_.checkInterval == 0) AddCheck(f);
        if (over_[static_cast<size_t>(f)]) {
            endFrame_ = f;
            AddCheck(f);
            sim_.Restore(f % kStateSlots); // hold the state the fight ended on
            // Drops the frames simulated past the knock-out, so frame_ matches the restored state
            // again.
            frame_ = f;
            state_ = SessionState::Ended;
            break;
        }
    }
    CompareChecks();
}

void RollbackSession::AddCheck(int f) {
    ourChecks_[static_cast<uint32_t>(f)] = hashes_[static_cast<size_t>(f)];
    newestCheck_ = static_cast<uint32_t>(f);
    // Frames are added in rising order, so the oldest check goes first and the newest stays
    // available to SendInputs.
    while (ourChecks_.size() > 16)
        ourChecks_.erase(ourChecks_.begin());
}

// The sides reach a check at different times, so a frame found in just one map is passed over and
// compared on a later call.
void RollbackSession::CompareChecks() {
    for (const auto& [f, theirs] : theirChecks_) {
        auto mine = ourChecks_.find(f);
        if (mine != ourChecks_.end() && mine->second != theirs) {
            MarkDesync(f, mine->second, theirs, true);
            return;
        }
    }
}

void RollbackSession::MarkDesync(uint32_t frame, uint64_t mine, uint64_t theirs, bool tell) {
    state_ = SessionState::Desynced;
    desync_ = {frame, mine, theirs};
    // Repeated because any datagram may be lost. A verdict that came from the opponent is not sent
    // back.
    if (tell)
        for (int i = 0; i < 3; ++i)
            link_.SendGame(Encode(link_.Session(), desync_));
}

// Averages how far we lead, adding half a round trip to the opponent's last reported frame because
// that report is old. Halving the gap between both sides' leads cancels an error they share: 4
// against -4 gives 4, capped to 3 waits.
void RollbackSession::TimeSync() {
    const int rttFrames = link_.RttMs() / std::max(config_.frameMs, 1);
    advantageSum_ += frame_ - (static_cast<int>(peerFrame_) + rttFrames / 2);
    ++advantageCount_;
    if (frame_ - lastSyncFrame_ < 30 || advantageCount_ < 10) return;
    int local = advantageSum_ / advantageCount_;
    int diff = (local - peerAdvantage_) / 2;
    if (diff >= 1) waitFrames_ = std::min(diff, 3);
    advantageSum_ = advantageCount_ = 0;
    lastSyncFrame_ = frame_;
}

void RollbackSession::SendInputs() {
    InputMsg m;
    const int rttFrames = link_.RttMs() / std::max(config_.frameMs, 1);
    m.senderFrame = static_cast<uint32_t>(frame_);
    m.advantage =
        static_cast<int8_t>(std::clamp(frame_ - (static_cast<int>(peerFrame_) + rttFrames / 2), -100, 100));
    m.ack = remoteCount_ - 1;
    int from = peerAck_ + 1, to = static_cast<int>(local_.size()) - 1;
    // Cuts off the newest inputs, not the oldest, because the receiver can only append the next
    // one it lacks.
    if (to - from + 1 > kMaxInputsPerPacket) to = from + kMaxInputsPerPacket - 1;
    m.start = static_cast<uint32_t>(std::max(from, 0));
    for (int f = from; f <= to; ++f)
        m.inputs.push_back(local_[static_cast<size_t>(f)]);
    if (newestCheck_ > 0) {
        m.checkFrame = newestCheck_;
        m.checkHash = ourChecks_[newestCheck_];
    }
    if (link_.SendGame(Encode(link_.Session(), m))) ++stats_.packetsSent;
}

// Stops before the end frame: the state at frame 500 results from inputs 0 to 499.
std::vector<std::array<uint32_t, 2>> RollbackSession::ConfirmedInputs() const {
    int n = ConfirmedFrames();
    if (endFrame_) n = std::min(n, *endFrame_);
    std::vector<std::array<uint32_t, 2>> out(static_cast<size_t>(std::max(n, 0)));
    for (int f = 0; f < n; ++f) {
        uint32_t mine = local_[static_cast<size_t>(f)], theirs = remote_[static_cast<size_t>(f)];
        out[static_cast<size_t>(f)] =
            config_.localPlayer == 0 ? std::array{mine, theirs} : std::array{theirs, mine};
    }
    return out;
}

bool RollbackSession::PeerHasEverything() const {
    return endFrame_ && peerAck_ >= *endFrame_ - 1;
}

std::string RollbackSession::Problem() const {
    switch (state_) {
    case SessionState::Desynced:
        return "The fight went out of sync (frame " + std::to_string(desync_.frame) + ").";
    case SessionState::PeerLeft:
    case SessionState::Lost:
        return link_.Problem().empty() ? "The connection to the other player was lost." : link_.Problem();
    default:
        return "";
    }
}

} // namespace net
