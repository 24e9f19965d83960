#pragma once
// Bad-network simulation for tests and for trying the game on a clean link: delay, jitter and loss
// added to this side's datagrams in both directions (so delay=30 on one side adds 60 ms to the
// round trip). Wraps any transport.
#include "net/Transport.h"

#include <deque>
#include <mutex>
#include <random>
#include <string>
#include <thread>

namespace net {

struct NetConditions {
    int delayMs = 0;    // added to each direction
    int jitterMs = 0;   // each datagram's delay varies by up to this much either way (may reorder)
    double lossPct = 0; // chance of dropping a datagram, in each direction
    bool Any() const { return delayMs > 0 || jitterMs > 0 || lossPct > 0; }
};

// Reads "delay=MS,jitter=MS,loss=PCT" (any subset, any order). Nothing, with a reason in *error,
// when a key is unknown or a value is out of range (delay/jitter 0-5000 ms, loss 0-100 %).
std::optional<NetConditions> ParseNetConditions(const std::string& text, std::string* error);

class SimulatedTransport : public DatagramTransport {
public:
    // With threaded set, a thread moves datagrams every millisecond so the delays are kept to
    // the millisecond however seldom the game reads; without it, Pump() does that (tests).
    SimulatedTransport(DatagramTransport& inner, NetConditions conditions, const Clock& clock, uint32_t seed,
                       bool threaded);
    ~SimulatedTransport() override;

    bool Send(const PeerAddress& to, std::span<const uint8_t> bytes) override;
    std::optional<Datagram> Receive() override;
    // Sends what is due and takes in what has arrived.
    void Pump();

private:
    struct Held {
        uint64_t dueMs;
        Datagram d; // for outgoing ones, d.from holds the destination
    };
    bool Lose();
    uint64_t DueTime();
    static std::optional<Datagram> PopDue(std::deque<Held>& q, uint64_t now);

    DatagramTransport& inner_;
    NetConditions cond_;
    const Clock& clock_;
    std::mt19937 rng_;
    std::mutex mutex_;
    std::deque<Held> outgoing_, incoming_;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace net
