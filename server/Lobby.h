#pragma once
// One lobby process: answers games' requests (make a room, join by code, wait, relay) from the
// rooms kept in Redis. It keeps nothing a second process would need: a room made here is joined
// through any other process, and the relay a room was given is named in the room itself.
#include "net/LobbyWire.h"
#include "net/RateLimiter.h"
#include "server/Redis.h"

#include <map>
#include <random>
#include <unordered_map>

namespace lobby {

struct LobbyConfig {
    net::PeerAddress publicAddress; // where games reach this process (given out as a relay address)
    int waitingTtlSeconds = 120;    // a room nobody joined expires this long after the host's last word
    int matchedTtlSeconds = 2 * 3600;
    int createsPerMinute = 10; // per IP address
    int joinsPerMinute = 20;   // per IP address: guessing codes is hopeless at this pace
};

struct Outgoing {
    net::PeerAddress to;
    std::vector<uint8_t> bytes;
};

class Lobby {
public:
    Lobby(Redis& redis, LobbyConfig config);
    // Everything to send in answer to one datagram.
    std::vector<Outgoing> Handle(const net::PeerAddress& from, std::span<const uint8_t> bytes,
                                 uint64_t nowMs);
    const std::string& LastError() const { return lastError_; }

private:
    struct CachedRoom {
        uint64_t fetchedMs = 0;
        std::map<std::string, std::string> fields;
    };
    using Fields = std::map<std::string, std::string>;
    void Create(const net::PeerAddress& from, const net::LobbyMessage& m, std::vector<Outgoing>& out);
    void Join(const net::PeerAddress& from, const net::LobbyMessage& m, std::vector<Outgoing>& out);
    void Wait(const net::PeerAddress& from, const net::LobbyMessage& m, std::vector<Outgoing>& out);
    void AssignRelay(const net::PeerAddress& from, const net::LobbyMessage& m, std::vector<Outgoing>& out);
    void Relay(const net::PeerAddress& from, const net::LobbyMessage& m, uint64_t nowMs,
               std::vector<Outgoing>& out);
    void Leave(const net::LobbyMessage& m);
    bool OverLimit(const char* what, const net::PeerAddress& from, int perMinute);
    // The side ("host"/"guest") a token belongs to in a room, or "".
    static std::string SideOf(const Fields& room, uint64_t token);
    void Reply(std::vector<Outgoing>& out, const net::PeerAddress& to, net::LobbyMessage m);
    void Fail(std::vector<Outgoing>& out, const net::PeerAddress& to, uint32_t request, net::LobbyError e);

    Redis& redis_;
    LobbyConfig config_;
    std::mt19937_64 rng_;
    std::unordered_map<uint32_t, net::RateLimiter> perIp_;
    std::unordered_map<std::string, CachedRoom> relayCache_;
    std::unordered_map<std::string, net::RateLimiter> relayRate_;
    std::string lastError_;
};

std::string RoomKey(const std::string& code);

} // namespace lobby
