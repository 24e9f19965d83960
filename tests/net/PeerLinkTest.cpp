// The connection's gate: which games may play together, and that nothing from outside the session
// changes a fight.
#include "NetFixture.h"

#include "net/Packets.h"

#include <gtest/gtest.h>
#include <random>

using namespace nettest;

// Runs the connection code on in-memory datagrams and a clock moved by hand. The link tests build
// two sides, let Connect poll both until they meet or time runs out, then look at each link's
// state, problem text or peer setup. Forged traffic goes straight into a side's queue, past the
// sender's own link. The remaining tests cover reading network conditions, applying delay and
// loss, and parsing addresses.
TEST(PeerLink, GamesThatDifferRefuseToPlaySayingWhy) {
    struct Case {
        const char* name;
        uint64_t build, data;
        const char* says;
    };
    // The host is build 1 with data 1, and each guest differs in just one of the two, so the text
    // must name the right cause.
    const Case cases[] = {
        {"other version", 2, 1, "different version"},
        {"other fight data", 1, 2, "different fight data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryNetwork network;
        FakeClock clock;
        net::LinkConfig host{1, 1, {}}, guest{c.build, c.data, {}};
        Side a(network, clock, 1, {}, 1, host), b(network, clock, 2, {}, 2, guest);
        // The host never becomes Connected, so Connect uses up its 300 rounds of 5 ms, 1.5 s on
        // the fake clock, and returns false before it makes any session.
        EXPECT_FALSE(Connect(a, b, clock));
        EXPECT_EQ(b.link.State(), net::LinkState::Rejected);
        EXPECT_NE(b.link.Problem().find(c.says), std::string::npos) << b.link.Problem();
        EXPECT_EQ(a.link.State(), net::LinkState::Listening); // the host waits on for someone who fits
        EXPECT_NE(a.link.Problem().find(c.says), std::string::npos) << a.link.Problem();
    }
}

TEST(PeerLink, HandsEachSideTheOthersSetupAndMeasuresTheRoundTrip) {
    MemoryNetwork network;
    FakeClock clock;
    net::LinkConfig host{1, 1, {9, 8, 7}}, guest{1, 1, {1, 2}};
    Side a(network, clock, 1, {20, 0, 0}, 1, host), b(network, clock, 2, {20, 0, 0}, 2, guest);
    ASSERT_TRUE(Connect(a, b, clock));
    EXPECT_EQ(a.link.PeerSetup(), (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(b.link.PeerSetup(), (std::vector<uint8_t>{9, 8, 7}));
    for (int i = 0; i < 100; ++i) {
        clock.now += 5;
        a.link.Poll();
        b.link.Poll();
    }
    // A message and its answer each pass both simulated transports, 4 x 20 = 80 ms; the margin of
    // 10 leaves room for polling in 5 ms steps.
    EXPECT_NEAR(a.link.RttMs(), 80, 10); // 20 ms each way on each side
    EXPECT_NEAR(b.link.RttMs(), 80, 10);
    // A third game is turned away while the host is busy.
    Side c(network, clock, 3, {}, 3, guest);
    // This guest's build and data match the host's, so the refusal cannot come from those checks.
    // The loop polls a as well, because a has to answer.
    c.link.Connect(a.endpoint->Address());
    for (int i = 0; i < 50 && c.link.State() == net::LinkState::Connecting; ++i) {
        clock.now += 5;
        c.link.Poll();
        a.link.Poll();
    }
    EXPECT_EQ(c.link.State(), net::LinkState::Rejected);
    EXPECT_NE(c.link.Problem().find("already in a fight"), std::string::npos);
    EXPECT_EQ(a.link.State(), net::LinkState::Connected);
}

TEST(PeerLink, DatagramsFromOutsideTheSessionChangeNothing) {
    MemoryNetwork network;
    FakeClock clock;
    Side a(network, clock, 1, {}, 1), b(network, clock, 2, {}, 2);
    ASSERT_TRUE(Connect(a, b, clock));
    const net::PeerAddress stranger{0x7f000001, 9}, peer = b.endpoint->Address();
    const uint32_t session = a.link.Session();
    // Inputs that would knock player 2 out at once if a believed them.
    net::InputMsg forged;
    forged.start = 0;
    forged.inputs.assign(40, net::kToyPunch | net::kToyForward);
    net::InputMsg badBits = forged;
    badBits.inputs[3] = 0x100;
    net::InputMsg tooMany = forged;
    tooMany.inputs.assign(65, 0);
    std::mt19937 rng(5);
    auto fuzz = [&](size_t n) {
        std::vector<uint8_t> v(n);
        for (auto& x : v)
            x = static_cast<uint8_t>(rng());
        return v;
    };
    // Eight bad datagrams a tick for 60 ticks make 480, all put in a's queue. b gets none of them,
    // so its fight is the reference for a's hash.
    for (int t = 0; t < 60; ++t) {
        clock.now += 33;
        network.Inject(stranger, 1, net::Encode(session, forged)); // right id, wrong address
        network.Inject(peer, 1, net::Encode(session + 1, forged)); // right address, wrong id
        network.Inject(peer, 1, net::Encode(session, badBits));    // a button that does not exist
        auto over = net::Encode(session, tooMany);                 // more inputs than allowed
        network.Inject(peer, 1, over);
        auto cut = net::Encode(session, forged);
        cut.resize(cut.size() - 3);
        network.Inject(peer, 1, cut);                   // cut short
        network.Inject(peer, 1, fuzz(1 + rng() % 200)); // noise
        auto noisy = fuzz(40);
        std::copy_n(net::Encode(session, forged).begin(), 9, noisy.begin()); // a valid header, noise after
        network.Inject(peer, 1, noisy);
        network.Inject(stranger, 1, net::EncodeBye(session, net::ByeReason::Quit));
        a.session->Step(0);
        b.session->Step(0);
    }
    EXPECT_EQ(a.session->State(), net::SessionState::Running);
    EXPECT_EQ(a.fight.State().hp[1], 100);
    EXPECT_EQ(a.fight.Hash(), b.fight.Hash());
    // The link and the session each count what they refuse, hence the sum; 100 is a loose floor
    // for the 480 injected.
    EXPECT_GT(a.link.Dropped() + a.session->Stats().packetsRejected, 100u);
}

TEST(NetConditions, ReadsTheCommandLineFormAndRefusesNonsense) {
    std::string error;
    auto c = net::ParseNetConditions("delay=75,jitter=20,loss=2.5", &error);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->delayMs, 75);
    EXPECT_EQ(c->jitterMs, 20);
    EXPECT_DOUBLE_EQ(c->lossPct, 2.5);
    EXPECT_TRUE(net::ParseNetConditions("", &error));
    for (const char* bad : {"delay=-1", "loss=101", "lag=3", "delay", "delay=1x", "jitter=9999"}) {
        error.clear();
        EXPECT_FALSE(net::ParseNetConditions(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(NetConditions, DelayAndLossAreWhatWasAskedFor) {
    MemoryNetwork network;
    FakeClock clock;
    auto inner = network.Add(1);
    auto other = network.Add(2);
    net::SimulatedTransport sim(*inner, {100, 0, 25}, clock, 3, false);
    const uint8_t byte = 1;
    for (int i = 0; i < 2000; ++i)
        sim.Send(other->Address(), {&byte, 1});
    // With no jitter a datagram is due exactly 100 ms after sending, so nothing may arrive at 99
    // and the survivors must at 100. Pump has to follow each clock change, as moving the clock
    // delivers nothing by itself.
    clock.now += 99;
    sim.Pump();
    EXPECT_FALSE(other->Receive()); // not yet
    clock.now += 1;
    sim.Pump();
    int n = 0;
    while (other->Receive())
        ++n;
    // A loss of 25% leaves 2000 x 0.75 = 1500 on average. The margin of 80 is about four standard
    // deviations (19.4 each), and the fixed seed keeps the draw repeatable.
    EXPECT_NEAR(n, 1500, 80);
}

TEST(NetAddress, ParsesHostAndPort) {
    auto a = net::ParseAddress("127.0.0.1:7000");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->ip, 0x7f000001u);
    EXPECT_EQ(a->port, 7000);
    EXPECT_EQ(a->ToString(), "127.0.0.1:7000");
    EXPECT_TRUE(net::ParseAddress("localhost:1"));
    // Ports 0 and 65536 lie just outside 1 to 65535, and 8x shows that characters after the port's
    // digits are not ignored.
    for (const char* bad :
         {"", "127.0.0.1", "127.0.0.1:", ":80", "127.0.0.1:0", "127.0.0.1:65536", "1.2.3.4:8x"})
        EXPECT_FALSE(net::ParseAddress(bad)) << bad;
}
