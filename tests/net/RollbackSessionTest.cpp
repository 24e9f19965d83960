// Whole toy fights between two sessions over in-memory datagrams with simulated delay, jitter and
// loss: both sides must end on the same frame and state, equal to replaying the merged inputs.
#include "NetFixture.h"

#include <gtest/gtest.h>

using namespace nettest;

namespace {

// Plays toy fights between two rollback sessions that share a memory network and one fake clock.
// Connect has to come first, since it links the sides and creates their sessions; after that each
// tick moves the clock 33 ms and steps one or both sides. Play does this with scripted inputs
// until the fight is over for both, and returns the counters in FightResult. Other tests hold back
// one side's steps or swap in a fight that drifts, to bring about stalls, loss and desync.
struct FightResult {
    bool ended = false;
    net::SessionStats a, b;
};

// Plays until both sides have ended (or maxTicks), each driven by its own script.
FightResult Play(Side& a, Side& b, FakeClock& clock, int maxTicks = 6000, int stopBAt = -1) {
    FightResult r;
    // Scripts are read by session frame, not by tick. A stalled session keeps its frame, so the
    // next tick offers the same scripted input again and none is skipped.
    int frameA = 0, frameB = 0;
    for (int t = 0; t < maxTicks; ++t) {
        clock.now += 33;
        a.session->Step(net::ToyScriptInput(11, 0, frameA));
        frameA = a.session->Frame();
        if (stopBAt < 0 || t < stopBAt) b.session->Step(net::ToyScriptInput(22, 1, frameB));
        frameB = b.session->Frame();
        // Both having ended is not enough: a side goes on stepping until the other has everything,
        // or lost datagrams could leave the peer short of the last inputs.
        if (a.session->State() != net::SessionState::Running &&
            b.session->State() != net::SessionState::Running && a.session->PeerHasEverything() &&
            b.session->PeerHasEverything())
            break;
        // Any other state of a, such as Lost or Desynced, stops the loop now instead of after up
        // to 6000 ticks, and leaves ended false.
        if (a.session->State() != net::SessionState::Running &&
            a.session->State() != net::SessionState::Ended)
            break;
    }
    r.ended =
        a.session->State() == net::SessionState::Ended && b.session->State() == net::SessionState::Ended;
    r.a = a.session->Stats();
    r.b = b.session->Stats();
    return r;
}

} // namespace

TEST(RollbackSession, WholeFightsAgreeWithTheOfflineReplayUnderBadNetworks) {
    struct Case {
        const char* name;
        net::NetConditions cond; // applied to each side
        int delay;
        bool expectRollbacks;
    };
    // The names give the round trip, four times the delay set on each side: 4 x 15 = 60, 4 x 37 =
    // 148, 4 x 125 = 500. At 500 ms one way takes 250 ms, about 7.6 ticks, which nearly fills the
    // 8-frame window, so stalls are expected there.
    const Case cases[] = {
        {"clean, input delay 1", {0, 0, 0}, 1, false},  {"60 ms", {15, 0, 0}, 1, true},
        {"150 ms, jitter, loss", {37, 10, 2}, 2, true}, {"500 ms stalls", {125, 0, 0}, 0, true},
        {"heavy loss", {10, 5, 20}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryNetwork network;
        FakeClock clock;
        Side a(network, clock, 1, c.cond, 1), b(network, clock, 2, c.cond, 2);
        ASSERT_TRUE(Connect(a, b, clock, c.delay));
        FightResult r = Play(a, b, clock);
        ASSERT_TRUE(r.ended) << "a: " << a.session->Problem() << " b: " << b.session->Problem();
        ASSERT_TRUE(a.session->EndFrame() && b.session->EndFrame());
        EXPECT_EQ(*a.session->EndFrame(), *b.session->EndFrame());
        EXPECT_EQ(a.fight.Hash(), b.fight.Hash());
        EXPECT_GE(a.fight.State().winner, 0);
        EXPECT_EQ(a.fight.State().winner, b.fight.State().winner);
        auto inputs = a.session->ConfirmedInputs();
        EXPECT_EQ(inputs, b.session->ConfirmedInputs());
        EXPECT_EQ(static_cast<int>(inputs.size()), *a.session->EndFrame());
        // Replay starts its fight with 7, as Side does; with different starting values the hashes
        // could not be expected to match.
        EXPECT_EQ(Replay(inputs).Hash(), a.fight.Hash());
        if (c.expectRollbacks)
            EXPECT_GT(r.a.rollbacks + r.b.rollbacks, 0u);
        else
            EXPECT_EQ(r.a.rollbacks + r.b.rollbacks, 0u);
        EXPECT_LE(r.a.maxRollbackFrames, 8);
        EXPECT_LE(r.b.maxRollbackFrames, 8);
        if (std::string(c.name) == "500 ms stalls") EXPECT_GT(r.a.stalls + r.b.stalls, 0u);
    }
}

TEST(RollbackSession, RunsAtMostTheRollbackWindowAheadThenStallsAndCatchesUp) {
    MemoryNetwork network;
    FakeClock clock;
    Side a(network, clock, 1, {}, 1), b(network, clock, 2, {}, 2);
    ASSERT_TRUE(Connect(a, b, clock));
    // b is silent for a while (not ticking): a predicts for 8 frames, then waits.
    for (int t = 0; t < 30; ++t) {
        clock.now += 33;
        a.session->Step(net::kToyForward);
    }
    // Of the 30 ticks, 8 run on predicted inputs and 30 - 8 = 22 stall. Nothing is confirmed, as
    // no input of b has arrived. The silence lasts 30 x 33 = 990 ms, well short of the 3 s that
    // would lose the connection.
    EXPECT_EQ(a.session->Frame(), 8);
    EXPECT_EQ(a.session->Stats().stalls, 22u);
    EXPECT_EQ(a.session->ConfirmedFrames(), 0);
    // b starts, pressing something a did not predict: a rolls back all 8 frames once b's arrive.
    for (int t = 0; t < 20; ++t) {
        clock.now += 33;
        b.session->Step(net::kToyForward | net::kToyPunch);
        a.session->Step(net::kToyForward);
    }
    EXPECT_GE(a.session->Stats().maxRollbackFrames, 8);
    EXPECT_GT(a.session->ConfirmedFrames(), 8);
    EXPECT_EQ(a.session->State(), net::SessionState::Running);
}

TEST(RollbackSession, AStateThatDriftsEndsTheFightAsOutOfSyncOnBothSides) {
    // A fight whose Step goes wrong on one machine only from frame 100 on.
    class Drifting : public net::ToyFight {
    public:
        Drifting() : ToyFight(7) {}
        void Step(uint32_t p1, uint32_t p2) override {
            // Only the step taken from frame 100 gets the extra punch; later ones are normal but
            // start from a changed state. Because the test is on the frame number, running frame
            // 100 again after a rollback adds the same punch.
            ToyFight::Step(State().frame == 100 ? p1 | net::kToyPunch : p1, p2);
        }
    };
    MemoryNetwork network;
    FakeClock clock;
    Side a(network, clock, 1, {10, 0, 0}, 1), b(network, clock, 2, {10, 0, 0}, 2);
    ASSERT_TRUE(Connect(a, b, clock));
    Drifting drift;
    net::SessionConfig cfg;
    cfg.localPlayer = 1;
    cfg.inputMask = net::kToyAll;
    // Replaces the session Connect made on b.fight before either side has stepped, so both fights
    // still begin from the same state.
    b.session = std::make_unique<net::RollbackSession>(drift, b.link, cfg);
    // Inputs that keep both alive (no punches) so the fight cannot end before the drift shows.
    for (int t = 0; t < 400; ++t) {
        clock.now += 33;
        a.session->Step(net::kToyForward);
        b.session->Step(net::kToyBack);
        if (a.session->State() == net::SessionState::Desynced &&
            b.session->State() == net::SessionState::Desynced)
            break;
    }
    ASSERT_EQ(a.session->State(), net::SessionState::Desynced);
    ASSERT_EQ(b.session->State(), net::SessionState::Desynced);
    // The state after the step from frame 100 is the first to differ, so a comparison at frame 100
    // itself would still match.
    EXPECT_EQ(a.session->Desync().frame, 120u); // the first check after the drift
    EXPECT_EQ(b.session->Desync().frame, 120u);
    EXPECT_NE(a.session->Problem().find("out of sync"), std::string::npos);
    EXPECT_EQ(a.session->Desync().mine, b.session->Desync().yours);
}

TEST(RollbackSession, TheOtherSideIsToldWhenOneLeavesOrGoesSilent) {
    for (bool leaves : {true, false}) {
        SCOPED_TRACE(leaves ? "leaves" : "goes silent");
        MemoryNetwork network;
        FakeClock clock;
        Side a(network, clock, 1, {}, 1), b(network, clock, 2, {}, 2);
        ASSERT_TRUE(Connect(a, b, clock));
        // About 1 s of normal play comes first, so the silence has to be timed from b's last
        // datagram. Timed from the connection, it would end a's session some 30 ticks too early
        // for the check below.
        for (int t = 0; t < 30; ++t) {
            clock.now += 33;
            a.session->Step(0);
            b.session->Step(0);
        }
        if (leaves) {
            b.session->Leave();
            // b is not stepped again, so its simulated transport is pumped by hand to send the
            // goodbye on its way.
            b.sim.Pump();
        }
        int ticks = 0;
        while (a.session->State() == net::SessionState::Running && ticks < 300) {
            clock.now += 33;
            a.session->Step(0);
            ++ticks;
        }
        if (leaves) {
            EXPECT_EQ(a.session->State(), net::SessionState::PeerLeft);
            EXPECT_LE(ticks, 2);
            EXPECT_EQ(a.session->Problem(), "The other player left the fight.");
        } else {
            EXPECT_EQ(a.session->State(), net::SessionState::Lost);
            // 91 ticks make 3003 ms, the first multiple of 33 past 3000; the margin of 100 allows
            // about three ticks either way.
            EXPECT_NEAR(ticks * 33, 3000, 100); // ends after the 3 s of silence
            EXPECT_EQ(a.session->Problem(), "The connection to the other player was lost.");
        }
    }
}

TEST(RollbackSession, InputDelayFollowsTheRoundTrip) {
    // The rows fit half the round trip counted in 33 ms frames, rounded to the nearest and held to
    // 3: 100 ms gives 50 / 33 = 1.5, so 2, and 250 ms gives 3.8, so 3.
    const std::pair<int, int> table[] = {{0, 0}, {20, 0}, {60, 1}, {100, 2}, {150, 2}, {250, 3}, {900, 3}};
    for (auto [rtt, delay] : table)
        EXPECT_EQ(net::InputDelayForRtt(rtt, 33), delay) << rtt << " ms";
}

TEST(RollbackSession, InputDelayPutsLocalInputsLaterAndBothSidesStillAgree) {
    MemoryNetwork network;
    FakeClock clock;
    Side a(network, clock, 1, {}, 1), b(network, clock, 2, {}, 2);
    ASSERT_TRUE(Connect(a, b, clock, 3));
    for (int t = 0; t < 10; ++t) {
        clock.now += 33;
        a.session->Step(net::kToyForward);
        b.session->Step(0);
    }
    auto inputs = a.session->ConfirmedInputs();
    // Stops the test before the fixed indexes below could run past the end. Column 0 is a's, since
    // Connect makes a local player 0, and a press at frame 0 with delay 3 first counts in row 3.
    ASSERT_GE(inputs.size(), 5u);
    EXPECT_EQ(inputs[2][0], 0u); // the first three frames are neutral
    EXPECT_EQ(inputs[3][0], static_cast<uint32_t>(net::kToyForward));
    EXPECT_EQ(a.session->Stats().rollbacks, 0u); // b's inputs arrive before a needs them
}
