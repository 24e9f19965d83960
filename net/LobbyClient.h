#pragma once
// The game's side of the lobby: make a room or join one by code, learn the opponent's address, and
// fall back to the lobby's relay when the two games cannot reach each other directly.
#include "net/LobbyWire.h"

#include <deque>

namespace net {

// Reads "udp://host:port", "host:port" or "host" (port 7700). Nothing when it is none of these.
std::optional<PeerAddress> ParseLobbyUrl(const std::string& url);
constexpr uint16_t kDefaultLobbyPort = 7700;

// The game's socket as the fight sees it while a lobby is involved: lobby messages are taken aside
// for the LobbyClient, datagrams the relay passes on appear to come from the relay's address, and
// game datagrams sent to that address go to the relay wrapped for it.
class LobbyTransport : public DatagramTransport {
public:
    explicit LobbyTransport(DatagramTransport& inner) : inner_(inner) {}
    void SetRelay(const PeerAddress& relay, const std::string& code, uint64_t token);
    const PeerAddress& Relay() const { return relay_; }

    bool Send(const PeerAddress& to, std::span<const uint8_t> bytes) override;
    std::optional<Datagram> Receive() override;

    bool SendLobby(const PeerAddress& to, const LobbyMessage& m);
    struct FromLobby {
        PeerAddress from;
        LobbyMessage message;
    };
    std::optional<FromLobby> NextLobbyMessage();

private:
    void Pump();
    DatagramTransport& inner_;
    PeerAddress relay_{};
    std::string code_;
    uint64_t token_ = 0;
    std::deque<Datagram> game_;
    std::deque<FromLobby> lobby_;
};

class LobbyClient {
public:
    enum class State { Idle, Creating, Waiting, Joining, Matched, Failed };
    LobbyClient(LobbyTransport& transport, const Clock& clock, PeerAddress lobby);

    void Create();
    void Join(const std::string& code);
    // Asks for the room's relay (once matched); its address then shows in RelayAddress().
    void RequestRelay();
    // Resends what is unanswered, reads replies, keeps the room and the relay informed. Call often.
    void Poll();
    // Gives the room up (the host cancels, or the fight is over).
    void Leave();

    State GetState() const { return state_; }
    const std::string& Code() const { return code_; }
    // The other side's address as the lobby observed it.
    const PeerAddress& PeerAddr() const { return peer_; }
    const PeerAddress& RelayAddress() const { return transport_.Relay(); }
    bool IsHost() const { return host_; }
    std::string Problem() const { return problem_; }

private:
    void Send(LobbyMsg type);
    LobbyTransport& transport_;
    const Clock& clock_;
    PeerAddress lobby_;
    State state_ = State::Idle;
    bool host_ = false;
    std::string code_;
    uint64_t token_ = 0;
    uint32_t request_ = 0;
    PeerAddress peer_{};
    bool wantRelay_ = false;
    uint64_t sentMs_ = 0, heardMs_ = 0, relaySentMs_ = 0, startedMs_ = 0;
    std::string problem_;
};

} // namespace net
