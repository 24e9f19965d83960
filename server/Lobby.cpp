/*
 * Turns one datagram into the datagrams to send back, with each room held as a Redis hash of
 * addresses and tokens. Create claims the host side and Join the guest side, while the host
 * repeats Wait until the guest's address appears. If the two need a relay, AssignRelay names one
 * process for the room and Relay passes payloads between them there. The token given out by Create
 * or Join is what later requests are checked against. The maps in memory hold only rate limits and
 * short-lived room copies.
 */
#include "server/Lobby.h"

#include <cstring>

namespace lobby {

namespace {
// Sixteen zero-padded digits and the terminator fill the 17 bytes exactly: 255 becomes
// 00000000000000ff.
std::string Hex(uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}
// Text without hex digits also gives 0, the value that stands for no token.
uint64_t FromHex(const std::string& s) {
    return s.empty() ? 0 : std::strtoull(s.c_str(), nullptr, 16);
}
// Port 1 is only a filler: the text is cut at its last colon, so limits count per IP whatever port
// a game sends from.
std::string IpText(uint32_t ip) {
    std::string text = net::PeerAddress{ip, 1}.ToString();
    return text.substr(0, text.rfind(':'));
}
// A missing or unreadable field gives a default address, which Relay tests with Valid() before
// sending.
net::PeerAddress AddressOf(const std::map<std::string, std::string>& room, const char* field) {
    auto it = room.find(field);
    if (it == room.end()) return {};
    return net::ParseAddress(it->second).value_or(net::PeerAddress{});
}
} // namespace

std::string RoomKey(const std::string& code) {
    return "skyclash:room:" + code;
}

Lobby::Lobby(Redis& redis, LobbyConfig config)
    : redis_(redis), config_(config), rng_(std::random_device{}()) {}

void Lobby::Reply(std::vector<Outgoing>& out, const net::PeerAddress& to, net::LobbyMessage m) {
    out.push_back({to, net::EncodeLobby(m)});
}

void Lobby::Fail(std::vector<Outgoing>& out, const net::PeerAddress& to, uint32_t request,
                 net::LobbyError e) {
    net::LobbyMessage m;
    m.type = net::LobbyMsg::Error;
    m.request = request;
    m.error = e;
    // Other refusals leave lastError_ alone, so the last Redis error text stays readable after
    // them.
    if (e == net::LobbyError::Unavailable) lastError_ = redis_.Error();
    Reply(out, to, m);
}

std::vector<Outgoing> Lobby::Handle(const net::PeerAddress& from, std::span<const uint8_t> bytes,
                                    uint64_t nowMs) {
    std::vector<Outgoing> out;
    // Every source gets a bounded share of this process, whatever it sends.
    auto [it, _] = perIp_.try_emplace(from.ip, 400.0, 800.0);
    // A source over its share gets silence, not an error reply.
    if (!it->second.Allow(nowMs)) return out;
    // Clearing invalidates the iterator, so it has to come after Allow. Every source then starts
    // again with a new limiter.
    if (perIp_.size() > 100000) perIp_.clear();
    auto m = net::DecodeLobby(bytes);
    if (!m) return out;
    switch (m->type) {
    case net::LobbyMsg::Create:
        Create(from, *m, out);
        break;
    case net::LobbyMsg::Join:
        Join(from, *m, out);
        break;
    case net::LobbyMsg::Wait:
        Wait(from, *m, out);
        break;
    case net::LobbyMsg::RelayRequest:
        AssignRelay(from, *m, out);
        break;
    case net::LobbyMsg::Relay:
        Relay(from, *m, nowMs, out);
        break;
    case net::LobbyMsg::Leave:
        Leave(*m);
        break;
    default:
        break; // replies are not requests
    }
    return out;
}

// Counts in Redis, so all processes share one count. The first INCR returns 1 and starts a
// 60-second window; with a limit of 10, the tenth call passes and the eleventh is refused. Refused
// calls count too.
bool Lobby::OverLimit(const char* what, const net::PeerAddress& from, int perMinute) {
    std::string key = std::string("skyclash:rate:") + what + ":" + IpText(from.ip);
    auto n = redis_.Integer({"INCR", key});
    if (!n) return false; // Redis is down: the request fails on its own
    if (*n == 1) redis_.Integer({"EXPIRE", key, "60"});
    return *n > perMinute;
}

std::string Lobby::SideOf(const Fields& room, uint64_t token) {
    // A missing or empty token field reads as 0, so a zero token must be turned away before the
    // comparison.
    if (token == 0) return "";
    for (const char* side : {"host", "guest"}) {
        auto it = room.find(std::string(side) + "Token");
        if (it != room.end() && FromHex(it->second) == token) return side;
    }
    return "";
}

void Lobby::Create(const net::PeerAddress& from, const net::LobbyMessage& m, std::vector<Outgoing>& out) {
    if (!redis_.Ready()) return Fail(out, from, m.request, net::LobbyError::Unavailable);
    if (OverLimit("create", from, config_.createsPerMinute))
        return Fail(out, from, m.request, net::LobbyError::RateLimited);
    const size_t letters = std::strlen(net::kRoomCodeAlphabet);
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string code;
        for (int i = 0; i < net::kRoomCodeLength; ++i)
            code += net::kRoomCodeAlphabet[rng_() % letters];
        // Setting the low bit keeps the token from being 0, which means no token: a draw of 6
        // becomes 7.
        uint64_t token = rng_() | 1;
        std::string key = RoomKey(code);
        // HSETNX writes the field only if it is absent, in one atomic step, so two processes
        // drawing the same code cannot both get the room.
        auto claimed = redis_.Integer({"HSETNX", key, "host", from.ToString()});
        if (!claimed) return Fail(out, from, m.request, net::LobbyError::Unavailable);
        if (*claimed == 0) continue; // that code is taken: draw another
        redis_.Integer({"HSET", key, "hostToken", Hex(token)});
        // HSETNX made the key without a lifetime; this sets one, and each Wait from the host
        // renews it while no guest has come.
        redis_.Integer({"EXPIRE", key, std::to_string(config_.waitingTtlSeconds)});
        net::LobbyMessage r;
        r.type = net::LobbyMsg::Room;
        r.request = m.request;
        r.code = code;
        r.token = token;
        return Reply(out, from, r);
    }
    // Reached when all eight drawn codes were taken.
    Fail(out, from, m.request, net::LobbyError::Unavailable);
}

void Lobby::Join(const net::PeerAddress& from, const net::LobbyMessage& m, std::vector<Outgoing>& out) {
    if (!redis_.Ready()) return Fail(out, from, m.request, net::LobbyError::Unavailable);
    if (OverLimit("join", from, config_.joinsPerMinute))
        return Fail(out, from, m.request, net::LobbyError::RateLimited);
    std::string key = RoomKey(m.code);
    auto room = redis_.Hash(key);
    if (!room) return Fail(out, from, m.request, net::LobbyError::Unavailable);
    // Create writes the host before its token, so a room seen between those two writes counts as
    // absent.
    if (!room->count("host") || !room->count("hostToken"))
        return Fail(out, from, m.request, net::LobbyError::NoRoom);
    // The atomic claim decides between guests arriving together: one gets 1, the others 0.
    auto claimed = redis_.Integer({"HSETNX", key, "guest", from.ToString()});
    if (!claimed) return Fail(out, from, m.request, net::LobbyError::Unavailable);
    uint64_t token = 0;
    if (*claimed == 1) {
        token = rng_() | 1;
        redis_.Integer({"HSET", key, "guestToken", Hex(token)});
        redis_.Integer({"EXPIRE", key, std::to_string(config_.matchedTtlSeconds)});
    } else {
        // Read again because the guest may have been written after the first read. Only the
        // address that holds the place gets past the check.
        auto again = redis_.Hash(key);
        if (!again || (*again)["guest"] != from.ToString())
            return Fail(out, from, m.request, net::LobbyError::Full);
        token = FromHex((*again)["guestToken"]); // our reply was lost: the same answer again
        // The place is claimed but its token cannot be read yet; the game is told to fail rather
        // than given 0.
        if (token == 0) return Fail(out, from, m.request, net::LobbyError::Unavailable);
    }
    net::LobbyMessage r;
    r.type = net::LobbyMsg::Peer;
    r.request = m.request;
    r.code = m.code;
    r.token = token;
    r.address = AddressOf(*room, "host");
    Reply(out, from, r);
}

void Lobby::Wait(const net::PeerAddress& from, const net::LobbyMessage& m, std::vector<Outgoing>& out) {
    auto room = redis_.Hash(RoomKey(m.code));
    if (!room) return Fail(out, from, m.request, net::LobbyError::Unavailable);
    // Only the host waits here; a guest already got the host's address from Join.
    if (SideOf(*room, m.token) != "host") return Fail(out, from, m.request, net::LobbyError::NoRoom);
    net::LobbyMessage r;
    r.request = m.request;
    // With a guest present the lifetime is left alone, since renewing it here would cut the longer
    // one set by Join.
    if (room->count("guest")) {
        r.type = net::LobbyMsg::Peer;
        r.code = m.code;
        r.token = m.token;
        r.address = AddressOf(*room, "guest");
    } else {
        redis_.Integer({"EXPIRE", RoomKey(m.code), std::to_string(config_.waitingTtlSeconds)});
        r.type = net::LobbyMsg::Waiting;
    }
    Reply(out, from, r);
}

void Lobby::AssignRelay(const net::PeerAddress& from, const net::LobbyMessage& m,
                        std::vector<Outgoing>& out) {
    std::string key = RoomKey(m.code);
    auto room = redis_.Hash(key);
    if (!room) return Fail(out, from, m.request, net::LobbyError::Unavailable);
    if (SideOf(*room, m.token).empty()) return Fail(out, from, m.request, net::LobbyError::NoRoom);
    // The first process asked becomes the room's relay; every process then names that one.
    redis_.Integer({"HSETNX", key, "relay", config_.publicAddress.ToString()});
    // Read back instead of using our own address, because HSETNX leaves an earlier process's entry
    // in place.
    auto relay = redis_.String({"HGET", key, "relay"});
    auto address = relay ? net::ParseAddress(*relay) : std::nullopt;
    if (!address) return Fail(out, from, m.request, net::LobbyError::Unavailable);
    net::LobbyMessage r;
    r.type = net::LobbyMsg::RelayAt;
    r.request = m.request;
    r.address = *address;
    Reply(out, from, r);
}

void Lobby::Relay(const net::PeerAddress& from, const net::LobbyMessage& m, uint64_t nowMs,
                  std::vector<Outgoing>& out) {
    // Both sides of a room draw on this one limiter, and datagrams over it are dropped without a
    // reply.
    auto [rate, _] = relayRate_.try_emplace(m.code, 300.0, 300.0);
    if (!rate->second.Allow(nowMs)) return;
    CachedRoom& cached = relayCache_[m.code];
    std::string side = SideOf(cached.fields, m.token);
    std::string other = side == "host" ? "guest" : "host";
    // The copy is stale when over 2000 ms old, when it does not know the token, or when a payload
    // has to go to a side whose address it lacks.
    bool stale = nowMs - cached.fetchedMs > 2000 || side.empty() ||
                 (!m.payload.empty() && !cached.fields.count("relay" + other));
    // Spares Redis while the other side has not reported yet: with a copy 50 ms old the payload is
    // dropped without a read, at 150 ms the room is read again.
    if (stale && nowMs - cached.fetchedMs > 100) {
        auto room = redis_.Hash(RoomKey(m.code));
        if (!room) return;
        cached.fields = *room;
        cached.fetchedMs = nowMs;
        // Worked out again, since the fresh fields may know a token the old copy did not.
        side = SideOf(cached.fields, m.token);
        other = side == "host" ? "guest" : "host";
    }
    if (side.empty()) {
        // The rate and cached references die with these entries, so nothing may use them after
        // this.
        relayCache_.erase(m.code);
        relayRate_.erase(m.code);
        return; // not a member of that room (or the room is gone)
    }
    // Each datagram shows where its sender can be reached now. Redis is written only on a change,
    // so that a later refresh of the copy keeps the address.
    if (cached.fields["relay" + side] != from.ToString()) {
        cached.fields["relay" + side] = from.ToString();
        redis_.Integer({"HSET", RoomKey(m.code), "relay" + side, from.ToString()});
    }
    if (m.payload.empty()) return; // a keep-alive: the address is what it was for
    net::PeerAddress to = AddressOf(cached.fields, ("relay" + other).c_str());
    // The other side has sent nothing to the relay yet, so the payload is dropped.
    if (!to.Valid()) return;
    net::LobbyMessage r;
    r.type = net::LobbyMsg::Relayed;
    r.payload = m.payload;
    Reply(out, to, r);
    // Done last because cached points into this map; a dropped room is read from Redis again on
    // its next datagram.
    if (relayCache_.size() > 50000) relayCache_.clear();
    if (relayRate_.size() > 50000) relayRate_.clear();
}

// Either side's token deletes the room for both, and no reply is sent. Another process may go on
// using its own copy until that is over 2000 ms old.
void Lobby::Leave(const net::LobbyMessage& m) {
    auto room = redis_.Hash(RoomKey(m.code));
    if (room && !SideOf(*room, m.token).empty()) redis_.Integer({"DEL", RoomKey(m.code)});
    relayCache_.erase(m.code);
}

} // namespace lobby
