#pragma once
// The connection to the one opponent: the handshake that checks both games can play together, the
// session id, round-trip measurement and liveness. Once connected it accepts datagrams only from
// the opponent's address with the session's id, at a bounded rate; everything else is dropped.
#include "net/Packets.h"
#include "net/RateLimiter.h"
#include "net/Transport.h"

#include <deque>
#include <string>

namespace net {

struct LinkConfig {
    uint64_t buildId = 0;
    uint64_t dataId = 0;
    std::vector<uint8_t> setup; // this side's fight setup, handed to the other side at connection
    int timeoutMs = 3000;       // silence after which the opponent counts as gone
    int connectTimeoutMs = 10000;
};

enum class LinkState { Idle, Listening, Connecting, Connected, Rejected, TimedOut, PeerLeft, Lost, Closed };

struct GameMessage {
    MsgType type;
    std::vector<uint8_t> body; // the bytes after the header
};

class PeerLink {
public:
    PeerLink(DatagramTransport& transport, const Clock& clock, LinkConfig config);

    // Host: wait for one opponent's HELLO.
    void Listen();
    // Join: greet the host at `host` until it accepts.
    void Connect(const PeerAddress& host);
    // Reads what has arrived, answers the handshake and pings, notices a silent peer. Call often.
    void Poll();
    // Tells the opponent this side is leaving (sent a few times, as any one may be lost).
    void Close(ByeReason reason);

    bool SendGame(const std::vector<uint8_t>& datagram);
    // The next INPUT, DESYNC or REMATCH message from the opponent, in arrival order.
    std::optional<GameMessage> NextGameMessage();

    LinkState State() const { return state_; }
    bool IsHost() const { return host_; }
    uint32_t Session() const { return session_; }
    const PeerAddress& Peer() const { return peer_; }
    const std::vector<uint8_t>& PeerSetup() const { return peerSetup_; }
    std::optional<ByeReason> PeerBye() const { return peerBye_; }
    // Smoothed round trip in ms; 0 until measured. Samples() counts the measurements.
    int RttMs() const { return static_cast<int>(srtt_ + 0.5); }
    int Samples() const { return samples_; }
    // Why the link is not connected, in words a player reads; empty while all is well.
    std::string Problem() const { return problem_; }
    // Datagrams dropped because they came from elsewhere, broke a bound or exceeded the rate.
    uint64_t Dropped() const { return dropped_; }

private:
    void Handle(const Datagram& d);
    void HandleHello(const Datagram& d, ByteReader& r);
    void SendPing();
    void Sample(uint32_t stamp);

    DatagramTransport& transport_;
    const Clock& clock_;
    LinkConfig config_;
    LinkState state_ = LinkState::Idle;
    bool host_ = false;
    PeerAddress peer_{};
    uint32_t session_ = 0;
    uint32_t nonce_ = 0;
    std::vector<uint8_t> peerSetup_;
    std::optional<ByeReason> peerBye_;
    std::deque<GameMessage> inbox_;
    uint64_t startedMs_ = 0, lastHeardMs_ = 0, lastHelloMs_ = 0, lastPingMs_ = 0;
    double srtt_ = 0;
    int samples_ = 0;
    std::string problem_;
    uint64_t dropped_ = 0;
    RateLimiter peerRate_{240, 120};   // an opponent sends ~35 datagrams a second
    RateLimiter strangerRate_{20, 20}; // HELLOs and rejections while waiting
};

} // namespace net
