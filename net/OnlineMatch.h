#pragma once
// The one online connection of this game process: its UDP port (behind the bad-network simulation
// when --net-sim asks for it) and the way to the opponent. The online screens start it, the fight
// plays over it, leaving ends it.
#include "net/Connector.h"
#include "net/NetSim.h"
#include "net/UdpTransport.h"

#include <memory>
#include <string>

namespace net {

// What two games compare before they play: their version, and their fight data (the tables and the
// fighters' stats, which decide every frame). Both are 64-bit hashes.
uint64_t BuildId(const std::string& version);
// Hashes the files under <dataDir>/DataTable and <dataDir>/CharacterInfo, in name order.
uint64_t FightDataId(const std::string& dataDir);

class OnlineMatch {
public:
    // Opens the port (0: any) and starts connecting. Nothing, with the reason in *error, when the
    // port cannot be opened.
    static OnlineMatch* Start(const ConnectPlan& plan, const LinkConfig& link, uint16_t port,
                              const NetConditions& conditions, std::string* error);
    static OnlineMatch* Current();
    // Closes the connection (telling the other side) and the port.
    static void End();

    Connector& Connection() { return *connector_; }
    PeerLink& Link() { return connector_->Link(); }
    uint16_t Port() const { return socket_->LocalPort(); }

private:
    OnlineMatch() = default;
    SteadyClock clock_;
    std::unique_ptr<UdpTransport> socket_;
    std::unique_ptr<SimulatedTransport> sim_;
    std::unique_ptr<Connector> connector_;
};

} // namespace net
