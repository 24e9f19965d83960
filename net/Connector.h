#pragma once
// Gets two games connected: directly (--host PORT / --join HOST:PORT) or through a lobby (a room
// code), trying the direct way first and the lobby's relay when the direct way stays silent.
#include "net/LobbyClient.h"
#include "net/PeerLink.h"

#include <memory>

namespace net {

struct ConnectPlan {
    enum class Mode { Host, Join, LobbyCreate, LobbyJoin } mode = Mode::Host;
    PeerAddress address;    // Join: the host
    PeerAddress lobby;      // Lobby*: the lobby
    std::string code;       // LobbyJoin: the room
    bool relayOnly = false; // skip the direct attempt (tests, and networks known to need it)
    int directTryMs = 2500; // how long the direct way gets before the relay is tried
};

class Connector {
public:
    Connector(DatagramTransport& socket, const Clock& clock, LinkConfig link, ConnectPlan plan);
    enum class State { Working, Connected, Failed };
    // Drives the lobby and the handshake; keeps the relay informed once connected. Call every frame.
    void Poll();
    State GetState() const { return state_; }
    PeerLink& Link() { return link_; }
    // The room's code once the lobby gave one (the host shows it to the player).
    std::string RoomCode() const { return lobby_ ? lobby_->Code() : ""; }
    bool Relayed() const { return relayed_; }
    // What is happening, or what went wrong, in words a player reads.
    std::string Status() const;
    // Gives the room back to the lobby (after the fight, or on cancel).
    void Finish();

private:
    const Clock& clock_;
    ConnectPlan plan_;
    LobbyTransport transport_;
    PeerLink link_;
    std::unique_ptr<LobbyClient> lobby_;
    State state_ = State::Working;
    bool relayed_ = false, linkStarted_ = false;
    uint64_t matchedMs_ = 0, lastPunchMs_ = 0;
    int punches_ = 0;
    std::string problem_;
};

} // namespace net
