#pragma once
// The one thing the online code needs from a network: unreliable, unordered datagrams to and from
// addresses. The desktop build sends them over a UDP socket (UdpTransport); tests and --net-sim wrap
// a transport to add delay and loss (SimulatedTransport); a pair that cannot reach each other wraps
// it to go through the lobby's relay (RelayTransport). A browser build would implement this over a
// WebRTC data channel opened unordered with no retransmits (maxRetransmits = 0), which delivers the
// same kind of datagram: the lobby would carry the offer/answer instead of the observed addresses,
// and PeerAddress would name the channel instead of an IP and port.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace net {

// An IPv4 address and UDP port, in host byte order.
struct PeerAddress {
    uint32_t ip = 0;
    uint16_t port = 0;
    bool operator==(const PeerAddress&) const = default;
    bool Valid() const { return port != 0; }
    std::string ToString() const;
};

// Parses "a.b.c.d:port" or "name:port" (the name resolved to IPv4); "host:port" strings from the
// command line and settings go through here. Nothing on failure.
std::optional<PeerAddress> ParseAddress(const std::string& text);

struct Datagram {
    PeerAddress from;
    std::vector<uint8_t> bytes;
};

// Datagrams larger than this are never sent and are dropped when received.
constexpr size_t kMaxDatagram = 1400;

class DatagramTransport {
public:
    virtual ~DatagramTransport() = default;
    // False when the datagram could not be handed to the network (it is then lost, as any may be).
    virtual bool Send(const PeerAddress& to, std::span<const uint8_t> bytes) = 0;
    // The next datagram that has arrived, without waiting; nothing when none has.
    virtual std::optional<Datagram> Receive() = 0;
};

// Milliseconds from an arbitrary start; the online code reads time only through this, so tests can
// drive it by hand.
class Clock {
public:
    virtual ~Clock() = default;
    virtual uint64_t NowMs() const = 0;
};

class SteadyClock : public Clock {
public:
    uint64_t NowMs() const override;
};

} // namespace net
