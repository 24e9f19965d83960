/*
 * Turns each message into bytes and back. An encoder writes the common header and then its fields;
 * a receiver reads the header first, picks the body decoder by message kind and passes it the same
 * reader, now standing at the body. Each encoder and its decoder must keep the same field order
 * and widths, since nothing in the bytes describes the layout. Decoders give back a whole message
 * or nothing.
 */
#include "net/Packets.h"

namespace net {

namespace {
ByteWriter Start(MsgType t, uint32_t session) {
    ByteWriter w;
    w.U32(kGameMagic);
    w.U8(static_cast<uint8_t>(t));
    w.U32(session);
    return w;
}

void PutBlob(ByteWriter& w, const std::vector<uint8_t>& b) {
    w.U8(static_cast<uint8_t>(b.size()));
    w.Bytes(b);
}

// The length is checked before the bytes are read: with the limit of 128, a length byte of 200
// fails at once. A blob cut short fails on the reader's state instead.
std::optional<std::vector<uint8_t>> GetBlob(ByteReader& r) {
    size_t n = r.U8();
    if (n > kMaxSetupBytes) return std::nullopt;
    auto b = r.Bytes(n);
    if (!r.Ok()) return std::nullopt;
    return std::vector<uint8_t>(b.begin(), b.end());
}
} // namespace

std::vector<uint8_t> Encode(uint32_t session, const Hello& m) {
    auto w = Start(MsgType::Hello, session);
    w.U16(m.protocol);
    w.U64(m.buildId);
    w.U64(m.dataId);
    w.U32(m.nonce);
    PutBlob(w, m.setup);
    return w.Take();
}

std::vector<uint8_t> Encode(uint32_t session, const Accept& m) {
    auto w = Start(MsgType::Accept, session);
    w.U32(m.nonce);
    PutBlob(w, m.setup);
    return w.Take();
}

std::vector<uint8_t> EncodeReject(RejectReason reason) {
    // A refused player was never given a session, so the header carries 0, and the receiver
    // handles a refusal without comparing sessions.
    auto w = Start(MsgType::Reject, 0);
    w.U8(static_cast<uint8_t>(reason));
    return w.Take();
}

std::vector<uint8_t> EncodePing(uint32_t session, MsgType t, uint32_t stamp) {
    auto w = Start(t, session);
    w.U32(stamp);
    return w.Take();
}

// The header takes 9 bytes and the fixed fields 26, so a message with n inputs is 35 + 4n bytes:
// 39 for one input, 291 for the full 64.
std::vector<uint8_t> Encode(uint32_t session, const InputMsg& m) {
    auto w = Start(MsgType::Input, session);
    w.U32(m.senderFrame);
    w.U8(static_cast<uint8_t>(m.advantage));
    w.I32(m.ack);
    w.U32(m.start);
    w.U8(static_cast<uint8_t>(m.inputs.size()));
    for (uint32_t in : m.inputs)
        w.U32(in);
    w.U32(m.checkFrame);
    w.U64(m.checkHash);
    return w.Take();
}

std::vector<uint8_t> Encode(uint32_t session, const DesyncMsg& m) {
    auto w = Start(MsgType::Desync, session);
    w.U32(m.frame);
    w.U64(m.mine);
    w.U64(m.yours);
    return w.Take();
}

std::vector<uint8_t> EncodeBye(uint32_t session, ByeReason reason) {
    auto w = Start(MsgType::Bye, session);
    w.U8(static_cast<uint8_t>(reason));
    return w.Take();
}

std::vector<uint8_t> EncodePunch() {
    return Start(MsgType::Punch, 0).Take();
}

std::vector<uint8_t> EncodeRematch(uint32_t session, uint8_t fight) {
    auto w = Start(MsgType::Rematch, session);
    w.U8(fight);
    return w.Take();
}

std::optional<Header> DecodeHeader(ByteReader& r) {
    if (r.U32() != kGameMagic) return std::nullopt;
    uint8_t t = r.U8();
    uint32_t session = r.U32();
    // The kind is range-checked before the cast, so later switches see only named kinds. Rematch
    // is the upper bound here; a kind added after it in the enum is refused until this bound moves
    // too.
    if (!r.Ok() || t < static_cast<uint8_t>(MsgType::Hello) || t > static_cast<uint8_t>(MsgType::Rematch))
        return std::nullopt;
    return Header{static_cast<MsgType>(t), session};
}

std::optional<Hello> DecodeHello(ByteReader& r) {
    Hello m;
    m.protocol = r.U16();
    m.buildId = r.U64();
    m.dataId = r.U64();
    m.nonce = r.U32();
    auto setup = GetBlob(r);
    if (!setup || !r.Done()) return std::nullopt;
    m.setup = std::move(*setup);
    return m;
}

std::optional<Accept> DecodeAccept(ByteReader& r) {
    Accept m;
    m.nonce = r.U32();
    auto setup = GetBlob(r);
    if (!setup || !r.Done()) return std::nullopt;
    m.setup = std::move(*setup);
    return m;
}

std::optional<RejectReason> DecodeReject(ByteReader& r) {
    uint8_t v = r.U8();
    if (!r.Done() || v < 1 || v > static_cast<uint8_t>(RejectReason::Busy)) return std::nullopt;
    return static_cast<RejectReason>(v);
}

std::optional<uint32_t> DecodePing(ByteReader& r) {
    uint32_t v = r.U32();
    if (!r.Done()) return std::nullopt;
    return v;
}

std::optional<InputMsg> DecodeInput(ByteReader& r) {
    InputMsg m;
    m.senderFrame = r.U32();
    // The signed value travels as a raw byte: -3 is sent as 253 and this cast makes it -3 again.
    m.advantage = static_cast<int8_t>(r.U8());
    m.ack = r.I32();
    m.start = r.U32();
    size_t n = r.U8();
    // The count is bounded before the resize, so a packet cannot ask for more than 64 entries. An
    // ack of -1 is valid and means no input has arrived yet.
    if (n > static_cast<size_t>(kMaxInputsPerPacket) || m.ack < -1) return std::nullopt;
    m.inputs.resize(n);
    for (auto& in : m.inputs)
        in = r.U32();
    m.checkFrame = r.U32();
    m.checkHash = r.U64();
    if (!r.Done()) return std::nullopt;
    return m;
}

std::optional<DesyncMsg> DecodeDesync(ByteReader& r) {
    DesyncMsg m;
    m.frame = r.U32();
    m.mine = r.U64();
    m.yours = r.U64();
    if (!r.Done()) return std::nullopt;
    return m;
}

std::optional<ByeReason> DecodeBye(ByteReader& r) {
    uint8_t v = r.U8();
    if (!r.Done() || v < 1 || v > static_cast<uint8_t>(ByeReason::Desync)) return std::nullopt;
    return static_cast<ByeReason>(v);
}

std::optional<uint8_t> DecodeRematch(ByteReader& r) {
    uint8_t v = r.U8();
    if (!r.Done() || v < 2) return std::nullopt;
    return v;
}

// Passing an earlier result as h continues that hash, which is how several names and file contents
// become one id. Empty input returns h unchanged.
uint64_t Fnv1a64(std::span<const uint8_t> bytes, uint64_t h) {
    for (uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace net
