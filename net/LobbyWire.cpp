/*
 * Turns lobby messages into datagrams and back, and cleans up room codes. A datagram starts with
 * the magic number, the type and the request number; the type alone then decides which fields
 * follow, through the small predicates that the encoder and the decoder share. Both sides must
 * therefore walk the fields in the same order. Codes read from the wire pass through the same
 * check as codes typed by a player.
 */
#include "net/LobbyWire.h"

#include <cstring>

namespace net {

std::optional<std::string> NormalizeRoomCode(const std::string& typed) {
    std::string code;
    for (char c : typed) {
        if (c == ' ' || c == '-') continue;
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        // strchr also finds the terminating zero of the alphabet, so a zero character needs its
        // own test or it would pass as valid.
        if (!std::strchr(kRoomCodeAlphabet, c) || c == '\0') return std::nullopt;
        code += c;
        if (code.size() > kRoomCodeLength) return std::nullopt;
    }
    // For example "abc-d23" becomes "ABCD23", while "abc-d2" leaves five characters and is
    // refused.
    if (code.size() != kRoomCodeLength) return std::nullopt;
    return code;
}

std::string LobbyErrorText(LobbyError e) {
    switch (e) {
    case LobbyError::NoRoom:
        return "There is no room with that code (it may have expired).";
    case LobbyError::Full:
        return "That room already has two players.";
    case LobbyError::RateLimited:
        return "Too many tries: wait a minute and try again.";
    case LobbyError::Unavailable:
        return "The lobby cannot take rooms right now.";
    // Shares the text below with any value outside the enum.
    case LobbyError::BadRequest:
        break;
    }
    return "The lobby did not understand the request.";
}

namespace {
bool HasCode(LobbyMsg t) {
    return t == LobbyMsg::Join || t == LobbyMsg::Wait || t == LobbyMsg::RelayRequest ||
           t == LobbyMsg::Relay || t == LobbyMsg::Leave || t == LobbyMsg::Room || t == LobbyMsg::Peer;
}
// Differs from HasCode only in Join: a side that is joining has a code but no token yet.
bool HasToken(LobbyMsg t) {
    return t == LobbyMsg::Wait || t == LobbyMsg::RelayRequest || t == LobbyMsg::Relay ||
           t == LobbyMsg::Leave || t == LobbyMsg::Room || t == LobbyMsg::Peer;
}
bool HasAddress(LobbyMsg t) {
    return t == LobbyMsg::Peer || t == LobbyMsg::RelayAt;
}
bool HasPayload(LobbyMsg t) {
    return t == LobbyMsg::Relay || t == LobbyMsg::Relayed;
}
// The two ranges follow the numbering of LobbyMsg, so a message type added there must be admitted
// here or DecodeLobby drops it.
bool Known(uint8_t t) {
    return (t >= 1 && t <= 6) || (t >= 20 && t <= 25);
}
} // namespace

std::vector<uint8_t> EncodeLobby(const LobbyMessage& m) {
    ByteWriter w;
    w.U32(kLobbyMagic);
    w.U8(static_cast<uint8_t>(m.type));
    w.U32(m.request);
    if (HasCode(m.type)) {
        std::string c = m.code;
        // The field has a fixed width: a longer code is cut, a shorter one padded with spaces,
        // which the decoder skips and then refuses as too short.
        c.resize(kRoomCodeLength, ' ');
        w.Bytes({reinterpret_cast<const uint8_t*>(c.data()), c.size()});
    }
    if (HasToken(m.type)) w.U64(m.token);
    if (HasAddress(m.type)) {
        w.U32(m.address.ip);
        w.U16(m.address.port);
    }
    if (m.type == LobbyMsg::Error) w.U8(static_cast<uint8_t>(m.error));
    if (HasPayload(m.type)) {
        w.U16(static_cast<uint16_t>(m.payload.size()));
        w.Bytes(m.payload);
    }
    return w.Take();
}

std::optional<LobbyMessage> DecodeLobby(std::span<const uint8_t> bytes) {
    ByteReader r(bytes);
    if (r.U32() != kLobbyMagic) return std::nullopt;
    uint8_t t = r.U8();
    if (!r.Ok() || !Known(t)) return std::nullopt;
    LobbyMessage m;
    m.type = static_cast<LobbyMsg>(t);
    m.request = r.U32();
    if (HasCode(m.type)) {
        auto c = r.Bytes(kRoomCodeLength);
        auto code = NormalizeRoomCode(std::string(c.begin(), c.end()));
        if (!code || !r.Ok()) return std::nullopt;
        m.code = *code;
    }
    if (HasToken(m.type)) m.token = r.U64();
    if (HasAddress(m.type)) {
        m.address.ip = r.U32();
        m.address.port = r.U16();
    }
    if (m.type == LobbyMsg::Error) {
        uint8_t e = r.U8();
        // Checked before the cast so that m.error holds only named values, 1 to 5.
        if (e < 1 || e > static_cast<uint8_t>(LobbyError::BadRequest)) return std::nullopt;
        m.error = static_cast<LobbyError>(e);
    }
    if (HasPayload(m.type)) {
        size_t n = r.U16();
        if (n > kMaxRelayPayload) return std::nullopt;
        auto p = r.Bytes(n);
        m.payload.assign(p.begin(), p.end());
    }
    if (!r.Done()) return std::nullopt;
    return m;
}

} // namespace net
