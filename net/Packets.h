#pragma once
// The messages two games exchange during an online fight. Every datagram starts with the magic and
// the message kind; all but the opening HELLO carry the session id the host chose, and a datagram
// that fails any bound below is dropped whole.
#include "net/Wire.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace net {

constexpr uint32_t kGameMagic = 0x4e594b53; // "SKYN"
constexpr uint16_t kProtocolVersion = 1;
// Most inputs one INPUT message carries: the ones the peer has not acknowledged yet, newest last.
constexpr int kMaxInputsPerPacket = 64;
// Longest setup blob (fighter, stage, seed...) a side may send at connection.
constexpr size_t kMaxSetupBytes = 128;

// Rematch: after a fight, a side asks for the next one (the fight's number, from 2 on).
enum class MsgType : uint8_t { Hello = 1, Accept, Reject, Ping, Pong, Input, Desync, Bye, Punch, Rematch };

enum class RejectReason : uint8_t { Protocol = 1, Build, Data, Busy };
enum class ByeReason : uint8_t { Quit = 1, Finished, Desync };

struct Hello {
    uint16_t protocol = kProtocolVersion;
    uint64_t buildId = 0; // a hash of the game's version
    uint64_t dataId = 0;  // a hash of the fight data
    uint32_t nonce = 0;   // echoed by ACCEPT so a stale reply is told apart
    std::vector<uint8_t> setup;
};

struct Accept {
    uint32_t nonce = 0;
    std::vector<uint8_t> setup;
};

struct InputMsg {
    uint32_t senderFrame = 0; // the frame the sender is about to simulate (time sync)
    int8_t advantage = 0;     // how many frames the sender thinks it is ahead (time sync)
    int32_t ack = -1;         // the last frame of the receiver's inputs the sender has, in order
    uint32_t start = 0;       // frame of inputs[0]
    std::vector<uint32_t> inputs;
    uint32_t checkFrame = 0; // the newest confirmed frame the sender has a state hash of (0: none yet)
    uint64_t checkHash = 0;
};

struct DesyncMsg {
    uint32_t frame = 0;
    uint64_t mine = 0, yours = 0;
};

struct Header {
    MsgType type{};
    uint32_t session = 0;
};

// Writes a message: the header, then the body.
std::vector<uint8_t> Encode(uint32_t session, const Hello& m);
std::vector<uint8_t> Encode(uint32_t session, const Accept& m);
std::vector<uint8_t> EncodeReject(RejectReason r);
std::vector<uint8_t> EncodePing(uint32_t session, MsgType pingOrPong, uint32_t stamp);
std::vector<uint8_t> Encode(uint32_t session, const InputMsg& m);
std::vector<uint8_t> Encode(uint32_t session, const DesyncMsg& m);
std::vector<uint8_t> EncodeBye(uint32_t session, ByeReason r);
std::vector<uint8_t> EncodePunch();
std::vector<uint8_t> EncodeRematch(uint32_t session, uint8_t fight);

// Reads the header; nothing when the datagram is not one of ours. The body decoders leave the
// reader at the end and return nothing when a field is out of bounds or bytes are left over.
std::optional<Header> DecodeHeader(ByteReader& r);
std::optional<Hello> DecodeHello(ByteReader& r);
std::optional<Accept> DecodeAccept(ByteReader& r);
std::optional<RejectReason> DecodeReject(ByteReader& r);
std::optional<uint32_t> DecodePing(ByteReader& r);
std::optional<InputMsg> DecodeInput(ByteReader& r);
std::optional<DesyncMsg> DecodeDesync(ByteReader& r);
std::optional<ByeReason> DecodeBye(ByteReader& r);
std::optional<uint8_t> DecodeRematch(ByteReader& r); // 2..255

// A 64-bit FNV-1a hash, used to name a build or a set of data in HELLO.
uint64_t Fnv1a64(std::span<const uint8_t> bytes, uint64_t h = 1469598103934665603ull);

} // namespace net
