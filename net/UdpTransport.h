#pragma once
// A non-blocking IPv4 UDP socket: the game's one port for the lobby, the opponent and the relay.
#include "net/Transport.h"

#include <string>

namespace net {

class UdpTransport : public DatagramTransport {
public:
    // Binds to bindIp:port (port 0: any free port). Check Open() / Error() afterwards.
    explicit UdpTransport(uint16_t port, const std::string& bindIp = "0.0.0.0");
    ~UdpTransport() override;
    UdpTransport(const UdpTransport&) = delete;
    UdpTransport& operator=(const UdpTransport&) = delete;

    bool Open() const { return fd_ >= 0; }
    const std::string& Error() const { return error_; }
    // The port the socket is bound to (the chosen one when asked for port 0).
    uint16_t LocalPort() const { return port_; }
    int Fd() const { return fd_; }
    // Waits up to ms for a datagram to arrive (for loops that have nothing else to do).
    void WaitReadable(int ms) const;

    bool Send(const PeerAddress& to, std::span<const uint8_t> bytes) override;
    std::optional<Datagram> Receive() override;

private:
    int fd_ = -1;
    uint16_t port_ = 0;
    std::string error_;
};

} // namespace net
