#pragma once
// The messages between a game and the lobby (skyclash-lobby): rooms by code, the other side's
// address as the lobby sees it, and the relay for pairs whose datagrams cannot reach each other.
// The game sends them from the same UDP port it fights on, so the address the lobby observes is
// the one the opponent must send to.
#include "net/Transport.h"
#include "net/Wire.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace net {

constexpr uint32_t kLobbyMagic = 0x4c594b53; // "SKYL"
constexpr int kRoomCodeLength = 6;
// Room codes use letters and digits that cannot be mistaken for one another (no 0/O, 1/I/L).
constexpr char kRoomCodeAlphabet[] = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
// The largest game datagram the relay carries.
constexpr size_t kMaxRelayPayload = 1200;

// Upper-cases and checks a code typed by a player; nothing when it cannot be a room code.
std::optional<std::string> NormalizeRoomCode(const std::string& typed);

enum class LobbyMsg : uint8_t {
    // game -> lobby
    Create = 1,
    Join,
    Wait,
    RelayRequest,
    Relay,
    Leave,
    // lobby -> game
    Room = 20,
    Peer,
    Waiting,
    RelayAt,
    Relayed,
    Error,
};

enum class LobbyError : uint8_t { NoRoom = 1, Full, RateLimited, Unavailable, BadRequest };
std::string LobbyErrorText(LobbyError e);

struct LobbyMessage {
    LobbyMsg type{};
    uint32_t request = 0; // matches a reply to its request
    std::string code;     // the room
    uint64_t token = 0;   // the side's secret in that room, handed out by Room/Peer
    PeerAddress address;  // Peer: the other side; RelayAt: the relay
    LobbyError error = LobbyError::BadRequest;
    std::vector<uint8_t> payload; // Relay/Relayed
};

std::vector<uint8_t> EncodeLobby(const LobbyMessage& m);
// Nothing when the datagram is not a well-formed lobby message.
std::optional<LobbyMessage> DecodeLobby(std::span<const uint8_t> bytes);

} // namespace net
