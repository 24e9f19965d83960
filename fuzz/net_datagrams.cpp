// Datagrams from the other player, a stranger or the lobby, as arbitrary bytes: every decoder
// takes them, and a connected fight that receives them from its peer's address (with the
// session's id written in, so they pass the gate and reach the session) never crashes and only
// ever holds inputs a game can send.
#include <cstdint>
#include <vector>

#include "net/LobbyWire.h"
#include "net/OnlineFight.h"
#include "net/Packets.h"
#include "tests/net/NetFixture.h"

namespace {

void DecodeAll(const std::vector<uint8_t>& bytes) {
    (void)net::DecodeLobby(bytes);
    (void)net::DecodeSetup(bytes);
    net::ByteReader r(bytes);
    auto h = net::DecodeHeader(r);
    if (!h) return;
    switch (h->type) {
    case net::MsgType::Hello:
        (void)net::DecodeHello(r);
        break;
    case net::MsgType::Accept:
        (void)net::DecodeAccept(r);
        break;
    case net::MsgType::Reject:
        (void)net::DecodeReject(r);
        break;
    case net::MsgType::Ping:
    case net::MsgType::Pong:
        (void)net::DecodePing(r);
        break;
    case net::MsgType::Input:
        (void)net::DecodeInput(r);
        break;
    case net::MsgType::Desync:
        (void)net::DecodeDesync(r);
        break;
    case net::MsgType::Bye:
        (void)net::DecodeBye(r);
        break;
    case net::MsgType::Rematch:
        (void)net::DecodeRematch(r);
        break;
    case net::MsgType::Punch:
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace nettest;
    MemoryNetwork network;
    FakeClock clock;
    net::LinkConfig link{1, 1, {}};
    Side a(network, clock, 1, {}, 1, link), b(network, clock, 2, {}, 2, link);
    if (!Connect(a, b, clock)) return 0;
    // The input is a list of datagrams, each led by its length.
    size_t at = 0;
    for (int frame = 0; frame < 64 && at < size; ++frame) {
        size_t n = data[at++] * 4u;
        n = std::min(n, size - at);
        std::vector<uint8_t> bytes(data + at, data + at + n);
        at += n;
        DecodeAll(bytes);
        if (bytes.size() >= 9) {
            const uint32_t s = a.link.Session();
            for (int i = 0; i < 4; ++i)
                bytes[static_cast<size_t>(5 + i)] = static_cast<uint8_t>(s >> (8 * i));
        }
        network.Inject(b.endpoint->Address(), 1, bytes);
        a.session->Step(static_cast<uint32_t>(frame % 3));
        b.session->Step(static_cast<uint32_t>(frame % 5));
        clock.now += 33;
    }
    // Whatever arrived, the session only kept inputs a game can send.
    for (const auto& in : a.session->ConfirmedInputs())
        if ((in[1] & ~net::kToyAll) != 0) __builtin_trap();
    return 0;
}
