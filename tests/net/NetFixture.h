#pragma once
// In-memory datagrams and a hand-driven clock, so the online code's tests are exact and fast; the
// tests that need the real network stack use UdpTransport on loopback.
#include "net/NetSim.h"
#include "net/RollbackSession.h"
#include "net/ToyFight.h"

#include <deque>
#include <map>
#include <memory>

namespace nettest {

class FakeClock : public net::Clock {
public:
    uint64_t NowMs() const override { return now; }
    uint64_t now = 1000;
};

// A switch: every endpoint has an address; a datagram sent to an address lands in its queue.
class MemoryNetwork {
public:
    class Endpoint : public net::DatagramTransport {
    public:
        Endpoint(MemoryNetwork& n, net::PeerAddress a) : net_(n), addr_(a) {}
        bool Send(const net::PeerAddress& to, std::span<const uint8_t> bytes) override {
            auto it = net_.queues_.find(to.port);
            if (it != net_.queues_.end()) it->second.push_back({addr_, {bytes.begin(), bytes.end()}});
            return true;
        }
        std::optional<net::Datagram> Receive() override {
            auto& q = net_.queues_[addr_.port];
            if (q.empty()) return std::nullopt;
            auto d = std::move(q.front());
            q.pop_front();
            return d;
        }
        net::PeerAddress Address() const { return addr_; }

    private:
        MemoryNetwork& net_;
        net::PeerAddress addr_;
    };
    std::unique_ptr<Endpoint> Add(uint16_t port) {
        queues_[port];
        return std::make_unique<Endpoint>(*this, net::PeerAddress{0x7f000001, port});
    }
    // Sends raw bytes as if from `from` (a stranger, or a forged copy of a peer).
    void Inject(net::PeerAddress from, uint16_t toPort, std::vector<uint8_t> bytes) {
        queues_[toPort].push_back({from, std::move(bytes)});
    }

private:
    std::map<uint16_t, std::deque<net::Datagram>> queues_;
};

// One side of a test fight: its endpoint (behind simulated conditions), link, toy fight and session.
struct Side {
    Side(MemoryNetwork& network, FakeClock& clock, uint16_t port, net::NetConditions cond, uint32_t simSeed,
         net::LinkConfig link = {})
        : endpoint(network.Add(port)), sim(*endpoint, cond, clock, simSeed, false), link(sim, clock, link),
          fight(7) {}
    std::unique_ptr<MemoryNetwork::Endpoint> endpoint;
    net::SimulatedTransport sim;
    net::PeerLink link;
    net::ToyFight fight;
    std::unique_ptr<net::RollbackSession> session;
};

// Connects two sides (a listens, b joins) and starts their sessions, ticking the clock by frameMs.
inline bool Connect(Side& a, Side& b, FakeClock& clock, int delay = 0, int frameMs = 33) {
    a.link.Listen();
    b.link.Connect(a.endpoint->Address());
    for (int i = 0; i < 300 && (a.link.State() != net::LinkState::Connected ||
                                b.link.State() != net::LinkState::Connected);
         ++i) {
        a.link.Poll();
        b.link.Poll();
        clock.now += 5;
    }
    if (a.link.State() != net::LinkState::Connected || b.link.State() != net::LinkState::Connected)
        return false;
    net::SessionConfig ca, cb;
    ca.localPlayer = 0;
    cb.localPlayer = 1;
    ca.inputDelay = cb.inputDelay = delay;
    ca.frameMs = cb.frameMs = frameMs;
    ca.inputMask = cb.inputMask = net::kToyAll;
    a.session = std::make_unique<net::RollbackSession>(a.fight, a.link, ca);
    b.session = std::make_unique<net::RollbackSession>(b.fight, b.link, cb);
    return true;
}

// Replays a recording of both players' inputs offline; returns the final fight.
inline net::ToyFight Replay(const std::vector<std::array<uint32_t, 2>>& inputs) {
    net::ToyFight f(7);
    for (const auto& in : inputs)
        f.Step(in[0], in[1]);
    return f;
}

} // namespace nettest
