/*
 * Carries datagrams over a non-blocking IPv4 UDP socket and turns text into addresses. The
 * constructor either leaves a bound socket in fd_ or sets error_ and leaves fd_ negative, and the
 * other socket methods test fd_ first, so a failed transport sends and receives nothing. Addresses
 * are kept in host byte order and converted only at the system calls.
 */
#include "net/UdpTransport.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace net {

std::string PeerAddress::ToString() const {
    return std::to_string(ip >> 24) + "." + std::to_string((ip >> 16) & 255) + "." +
           std::to_string((ip >> 8) & 255) + "." + std::to_string(ip & 255) + ":" + std::to_string(port);
}

std::optional<PeerAddress> ParseAddress(const std::string& text) {
    auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size() || text.size() > 255)
        return std::nullopt;
    std::string host = text.substr(0, colon), portText = text.substr(colon + 1);
    // At most five digits, and at least one from the check above, so std::stoul can neither throw
    // nor overflow.
    if (portText.size() > 5 || portText.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    unsigned long port = std::stoul(portText);
    if (port == 0 || port > 65535) return std::nullopt;
    in_addr a{};
    // A numeric address is tried first; only a name goes to the resolver, which may block, and its
    // first result is used.
    if (inet_pton(AF_INET, host.c_str(), &a) != 1) {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_DGRAM;
        addrinfo* found = nullptr;
        if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return std::nullopt;
        a = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
        freeaddrinfo(found);
    }
    return PeerAddress{ntohl(a.s_addr), static_cast<uint16_t>(port)};
}

uint64_t SteadyClock::NowMs() const {
    using namespace std::chrono;
    // The steady clock does not jump when the system time is changed, so intervals stay
    // meaningful.
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

UdpTransport::UdpTransport(uint16_t port, const std::string& bindIp) {
    fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        error_ = std::string("cannot open a UDP socket: ") + std::strerror(errno);
        return;
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    if (inet_pton(AF_INET, bindIp.c_str(), &a.sin_addr) != 1) {
        error_ = "not an IPv4 address: " + bindIp;
        close(fd_);
        fd_ = -1;
        return;
    }
    if (bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        error_ = "cannot use UDP port " + std::to_string(port) + ": " + std::strerror(errno);
        close(fd_);
        fd_ = -1;
        return;
    }
    // With port 0 the system picks a free port, so the real number is read back.
    socklen_t len = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
}

UdpTransport::~UdpTransport() {
    if (fd_ >= 0) close(fd_);
}

// Returns once a datagram is waiting or after ms milliseconds, whichever comes first; a negative
// ms waits without limit.
void UdpTransport::WaitReadable(int ms) const {
    if (fd_ < 0) return;
    pollfd p{fd_, POLLIN, 0};
    poll(&p, 1, ms);
}

bool UdpTransport::Send(const PeerAddress& to, std::span<const uint8_t> bytes) {
    if (fd_ < 0 || bytes.size() > kMaxDatagram || !to.Valid()) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(to.port);
    a.sin_addr.s_addr = htonl(to.ip);
    return sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a) ==
           static_cast<ssize_t>(bytes.size());
}

std::optional<Datagram> UdpTransport::Receive() {
    if (fd_ < 0) return std::nullopt;
    // The spare byte exposes oversized datagrams: recvfrom cuts them to the buffer, so 1401 bytes
    // read means too large, while exactly 1400 is accepted.
    uint8_t buf[kMaxDatagram + 1];
    // Limits how many unusable datagrams one call discards, so a flood of them cannot hold the
    // caller here.
    for (int tries = 0; tries < 64; ++tries) {
        sockaddr_in a{};
        socklen_t len = sizeof a;
        ssize_t n = recvfrom(fd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&a), &len);
        if (n < 0) return std::nullopt; // EAGAIN, or an ICMP error reported on the socket: nothing to read
        if (static_cast<size_t>(n) > kMaxDatagram || a.sin_family != AF_INET) continue;
        Datagram d;
        d.from = {ntohl(a.sin_addr.s_addr), ntohs(a.sin_port)};
        d.bytes.assign(buf, buf + n);
        return d;
    }
    return std::nullopt;
}

} // namespace net
