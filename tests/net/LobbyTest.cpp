// The lobby as players meet it: two lobby processes sharing one Redis, a room made through one and
// joined through the other, the fight played directly and through the relay; and the lobby's
// refusals (unknown codes, full rooms, too many rooms).
#include "LobbyCluster.h"

#include "net/Connector.h"
#include "net/LobbyClient.h"
#include "net/UdpTransport.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace nettest;

namespace {

// Plays a lobby client by hand until it settles.
net::LobbyClient::State Settle(net::LobbyClient& c, net::UdpTransport& socket) {
    net::SteadyClock clock;
    // After five seconds the state is returned as it stands, so a lobby that never answers shows
    // as Creating or Joining and fails the caller's check.
    for (uint64_t t0 = clock.NowMs(); clock.NowMs() - t0 < 5000;) {
        c.Poll();
        auto s = c.GetState();
        if (s != net::LobbyClient::State::Creating && s != net::LobbyClient::State::Joining) return s;
        // Sleeps until a datagram arrives or 20 ms pass, so the socket must be the one under this
        // client's transport.
        socket.WaitReadable(20);
    }
    return c.GetState();
}

} // namespace

TEST_F(LobbyCluster, TwoPlayersMeetThroughDifferentLobbyProcessesAndFight) {
    for (bool relay : {false, true}) {
        SCOPED_TRACE(relay ? "through the relay" : "direct");
        std::string tag = relay ? "relay" : "direct";
        // The code file's appearance is the signal that the room exists, so an old one must not be
        // there when the host starts.
        fs::remove(Path(tag + ".code"));
        Process host({kServerDir + "skyclash-netcheck", "--lobby", urls_[0], "--room", "new", "--code-file",
                      Path(tag + ".code"), "--record", Path(tag + "-host.rec")},
                     Path(tag + "-host.log"));
        // Waits up to about five seconds (250 times 20 ms) for the host to write the code.
        for (int i = 0; i < 250 && !fs::exists(Path(tag + ".code")); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(fs::exists(Path(tag + ".code"))) << host.Output();
        std::string code;
        std::ifstream(Path(tag + ".code")) >> code;
        // The guest asks the second lobby, so the room made through the first can be found only by
        // way of the shared Redis.
        std::vector<std::string> args{
            kServerDir + "skyclash-netcheck", "--lobby", urls_[1], "--room", code, "--record",
            Path(tag + "-guest.rec")};
        // Only the guest is told to use the relay; the host must still report the fight as
        // relayed.
        if (relay) args.insert(args.end(), {"--relay", "always"});
        Process guest(args, Path(tag + "-guest.log"));
        // The guest's wait covers the whole fight. The host should end at nearly the same time, so
        // ten seconds more are enough.
        ASSERT_EQ(guest.Wait(60000), 0) << guest.Output();
        ASSERT_EQ(host.Wait(10000), 0) << host.Output();
        std::string h = host.Output(), g = guest.Output();
        EXPECT_EQ(JsonField(h, "\"type\":\"result\"", "result"), "ko");
        EXPECT_EQ(JsonField(h, "\"type\":\"result\"", "stateHash"),
                  JsonField(g, "\"type\":\"result\"", "stateHash"));
        EXPECT_EQ(JsonField(h, "\"type\":\"result\"", "winner"),
                  JsonField(g, "\"type\":\"result\"", "winner"));
        EXPECT_EQ(JsonField(g, "\"type\":\"result\"", "relayed"), relay ? "true" : "false");
        EXPECT_EQ(JsonField(h, "\"type\":\"result\"", "relayed"), relay ? "true" : "false");
        // Playing the host's recording again without a network must end in the same state hash as
        // the live fight.
        Process replay({kServerDir + "skyclash-netcheck", "--replay", Path(tag + "-host.rec")},
                       Path(tag + "-replay.log"));
        ASSERT_EQ(replay.Wait(10000), 0);
        EXPECT_EQ(JsonField(replay.Output(), "\"type\":\"replay\"", "stateHash"),
                  JsonField(h, "\"type\":\"result\"", "stateHash"));
        std::ifstream a(Path(tag + "-host.rec")), b(Path(tag + "-guest.rec"));
        std::stringstream sa, sb;
        sa << a.rdbuf();
        sb << b.rdbuf();
        EXPECT_EQ(sa.str(), sb.str()); // both sides recorded the same fight
    }
}

TEST_F(LobbyCluster, RefusesUnknownCodesFullRoomsAndTooManyRooms) {
    auto lobbyA = net::ParseLobbyUrl(urls_[0]), lobbyB = net::ParseLobbyUrl(urls_[1]);
    ASSERT_TRUE(lobbyA && lobbyB);
    net::SteadyClock clock;
    // Transport and clock are passed in from outside the client, so both are declared before it
    // and outlive it.
    auto client = [&](net::LobbyTransport& t, const net::PeerAddress& lobby) {
        return std::make_unique<net::LobbyClient>(t, clock, lobby);
    };
    net::UdpTransport s1(0, "127.0.0.1"), s2(0, "127.0.0.1"), s3(0, "127.0.0.1");
    net::LobbyTransport t1(s1), t2(s2), t3(s3);

    auto unknown = client(t2, *lobbyB);
    // Each test has its own fresh Redis, so no room can have this code yet.
    unknown->Join("ABCDEF");
    EXPECT_EQ(Settle(*unknown, s2), net::LobbyClient::State::Failed);
    EXPECT_NE(unknown->Problem().find("no room with that code"), std::string::npos);

    auto host = client(t1, *lobbyA);
    host->Create();
    ASSERT_EQ(Settle(*host, s1), net::LobbyClient::State::Waiting);
    const std::string code = host->Code();
    ASSERT_EQ(code.size(), 6u);
    // Codes leave out characters that are easily misread for one another.
    EXPECT_EQ(code.find_first_of("01ILO"), std::string::npos);
    auto guest = client(t2, *lobbyB);
    guest->Join(code);
    ASSERT_EQ(Settle(*guest, s2), net::LobbyClient::State::Matched);
    EXPECT_EQ(guest->PeerAddr().port, s1.LocalPort()); // the host as the lobby saw it
    // The host learns of the guest only by polling, for at most about two seconds.
    for (int i = 0; i < 100 && host->GetState() != net::LobbyClient::State::Matched; ++i) {
        host->Poll();
        s1.WaitReadable(20);
    }
    ASSERT_EQ(host->GetState(), net::LobbyClient::State::Matched);
    EXPECT_EQ(host->PeerAddr().port, s2.LocalPort());
    // The guest came through lobby B and the third player asks lobby A, so the room must count as
    // full in both processes.
    auto third = client(t3, *lobbyA);
    third->Join(code);
    EXPECT_EQ(Settle(*third, s3), net::LobbyClient::State::Failed);
    EXPECT_NE(third->Problem().find("already has two players"), std::string::npos);

    // Rooms from one address are limited to a few a minute, across processes.
    int made = 0;
    // Tries alternate between the lobbies. With the host's room, lobby A is asked 7 times and
    // lobby B 6, both under ten, so a limit kept by each process alone would refuse nothing.
    net::LobbyClient::State last{};
    for (int i = 0; i < 12; ++i) {
        auto c = client(t3, i % 2 ? *lobbyA : *lobbyB);
        c->Create();
        last = Settle(*c, s3);
        if (last == net::LobbyClient::State::Waiting)
            ++made;
        else
            EXPECT_NE(c->Problem().find("Too many tries"), std::string::npos);
    }
    EXPECT_EQ(made, 9); // ten a minute, one of them was the host's
    EXPECT_EQ(last, net::LobbyClient::State::Failed);

    // The host leaves: the code is gone for everyone.
    host->Leave();
    // Leave is not followed by a wait for an answer, so the lobby gets a moment to take the room
    // away.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    net::UdpTransport s4(0, "127.0.0.1");
    net::LobbyTransport t4(s4);
    auto late = client(t4, *lobbyB);
    late->Join(code);
    EXPECT_EQ(Settle(*late, s4), net::LobbyClient::State::Failed);
}

namespace {

// A host behind a NAT that lets in only the lobby and the relay: whatever else arrives is lost.
class LobbyOnly : public net::DatagramTransport {
public:
    // The inner transport is held by reference and must outlive this wrapper.
    LobbyOnly(net::DatagramTransport& inner, std::vector<net::PeerAddress> allowed)
        : inner_(inner), allowed_(std::move(allowed)) {}
    // Sending is not filtered: the host's own datagrams still go out to the guest, and only the
    // way in is closed.
    bool Send(const net::PeerAddress& to, std::span<const uint8_t> bytes) override {
        return inner_.Send(to, bytes);
    }
    std::optional<net::Datagram> Receive() override {
        // A datagram from another sender is dropped and the next one read at once, so an empty
        // result means the inner transport has nothing left, not that something was filtered.
        while (auto d = inner_.Receive())
            if (std::find(allowed_.begin(), allowed_.end(), d->from) != allowed_.end()) return d;
        return std::nullopt;
    }

private:
    net::DatagramTransport& inner_;
    std::vector<net::PeerAddress> allowed_;
};

} // namespace

TEST_F(LobbyCluster, WhenTheDirectWayStaysSilentTheGuestGoesThroughTheRelay) {
    auto lobbyA = net::ParseLobbyUrl(urls_[0]), lobbyB = net::ParseLobbyUrl(urls_[1]);
    ASSERT_TRUE(lobbyA && lobbyB);
    net::SteadyClock clock;
    // Only the host's socket gets the filter; the guest uses its own directly.
    net::UdpTransport hostSocket(0, "127.0.0.1"), guestSocket(0, "127.0.0.1");
    // Either lobby process may become the relay: both are let in.
    LobbyOnly hostNat(hostSocket, {*lobbyA, *lobbyB});
    net::LinkConfig link{7, 7, {}};
    net::ConnectPlan hostPlan, guestPlan;
    hostPlan.mode = net::ConnectPlan::Mode::LobbyCreate;
    hostPlan.lobby = *lobbyA;
    net::Connector host(hostNat, clock, link, hostPlan);
    std::unique_ptr<net::Connector> guest;
    const uint64_t t0 = clock.NowMs();
    // Both connectors run on this one thread, so each must be polled on every turn for the other
    // to get on.
    while (clock.NowMs() - t0 < 20000) {
        host.Poll();
        // The guest can be built only once the host's room has a code, which takes some polls.
        if (!guest && !host.RoomCode().empty()) {
            guestPlan.mode = net::ConnectPlan::Mode::LobbyJoin;
            guestPlan.lobby = *lobbyB;
            guestPlan.code = host.RoomCode();
            guest = std::make_unique<net::Connector>(guestSocket, clock, link, guestPlan);
        }
        if (guest) guest->Poll();
        if (host.GetState() == net::Connector::State::Connected && guest &&
            guest->GetState() == net::Connector::State::Connected)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The guest is still null if no code ever came, so this is checked before it is used.
    ASSERT_TRUE(guest);
    ASSERT_EQ(guest->GetState(), net::Connector::State::Connected) << guest->Status();
    ASSERT_EQ(host.GetState(), net::Connector::State::Connected) << host.Status();
    EXPECT_TRUE(guest->Relayed());
    EXPECT_TRUE(host.Relayed());
    EXPECT_GE(clock.NowMs() - t0, 2500u); // the direct try had its time first
    // Datagrams of the fight now pass through the relay both ways: pings answered on each side.
    for (uint64_t t1 = clock.NowMs(); clock.NowMs() - t1 < 1500;) {
        // The links are polled along with the connectors for 1.5 seconds, time enough for more
        // than two pings to be answered on each side.
        host.Link().Poll();
        guest->Link().Poll();
        host.Poll();
        guest->Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GT(host.Link().Samples(), 2);
    EXPECT_GT(guest->Link().Samples(), 2);
    EXPECT_EQ(host.Link().State(), net::LinkState::Connected);
}
