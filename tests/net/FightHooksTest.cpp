// The real fight's side of online play: inputs on the wire and the fight driven through its
// Save/Restore/Step/Hash. A small stand-in fight shows the rollbacks restore what was saved.
#include "NetFixture.h"

#include "net/FightHooks.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

using namespace nettest;

namespace {

// A fight whose state is a sum of the inputs it was stepped with, kept in a FightState image.
class SumFight : public Fight {
public:
    void Save(FightState& into) const override {
        into.frame = frame_;
        into.bytes.assign(reinterpret_cast<const uint8_t*>(&sum_),
                          reinterpret_cast<const uint8_t*>(&sum_) + 8);
        into.parts = {{"sum", 0, 8}};
    }
    bool Restore(const FightState& from) override {
        if (from.parts.size() != 1 || from.bytes.size() != 8) return false;
        std::memcpy(&sum_, from.bytes.data(), 8);
        frame_ = from.frame;
        return true;
    }
    void Step(const FrameInput& in) override {
        sum_ = sum_ * 31 + static_cast<uint64_t>(in.player[0].x * 7 + in.player[1].x + in.player[0].held +
                                                 in.player[1].pressed * 3 + 1000);
        ++frame_;
    }
    uint64_t Hash() const override { return Fight::Save().Hash(); }
    int64_t Frame() const override { return frame_; }

private:
    uint64_t sum_ = 0;
    int64_t frame_ = 0;
};

} // namespace

TEST(FightHooks, InputsCrossTheWireUnchangedAndOutOfRangeOnesAreRefused) {
    const FighterInput cases[] = {{0, 0, 0, 0},
                                  {-100, 100, kButtonAttack | kButtonHold, kButtonAttack},
                                  {100, -100, 0x7f, 0x7f},
                                  {-1, 1, kButtonBlock, 0}};
    for (const auto& in : cases) {
        uint32_t p = net::PackInput(in);
        EXPECT_EQ(net::UnpackInput(p), in);
        EXPECT_TRUE(net::IsValidPackedInput(p));
    }
    const FighterInput bad[] = {{101, 0, 0, 0}, {0, -101, 0, 0}, {0, 0, 0x80, 0}, {0, 0, 0, 0x80}};
    for (const auto& in : bad)
        EXPECT_FALSE(net::IsValidPackedInput(net::PackInput(in)));
}

TEST(FightHooks, BothSidesDrivingAFightThroughItsSaveRestoreAndStepStayInSync) {
    MemoryNetwork network;
    FakeClock clock;
    Side a(network, clock, 1, {40, 10, 3}, 1), b(network, clock, 2, {40, 10, 3}, 2);
    ASSERT_TRUE(Connect(a, b, clock));
    SumFight fa, fb;
    net::FightHooks ha(fa, nullptr), hb(fb, nullptr);
    net::SessionConfig ca, cb;
    ca.localPlayer = 0;
    cb.localPlayer = 1;
    ca.validInput = cb.validInput = net::IsValidPackedInput;
    a.session = std::make_unique<net::RollbackSession>(ha, a.link, ca);
    b.session = std::make_unique<net::RollbackSession>(hb, b.link, cb);
    auto input = [](int player, int frame) {
        FighterInput in;
        in.x = static_cast<int8_t>((frame / 5 % 3 - 1) * (player ? 100 : 60));
        in.held = static_cast<uint8_t>(frame / 9 % 2 ? kButtonAttack : 0);
        in.pressed = static_cast<uint8_t>(frame % 9 == 0 ? kButtonAttack : 0);
        return net::PackInput(in);
    };
    for (int t = 0; t < 200; ++t) {
        clock.now += 33;
        a.session->Step(input(0, a.session->Frame()));
        b.session->Step(input(1, b.session->Frame()));
    }
    ASSERT_EQ(a.session->State(), net::SessionState::Running);
    EXPECT_GT(a.session->Stats().rollbacks + b.session->Stats().rollbacks, 0u);
    EXPECT_EQ(ha.FailedRestores() + hb.FailedRestores(), 0);
    auto inputs = a.session->ConfirmedInputs();
    ASSERT_GT(inputs.size(), 150u);
    auto theirs = b.session->ConfirmedInputs(); // the sides confirm at their own pace mid-fight
    size_t common = std::min(inputs.size(), theirs.size());
    EXPECT_TRUE(std::equal(inputs.begin(), inputs.begin() + static_cast<long>(common), theirs.begin()));
    // Every 30 frames the sides compared the hash of a confirmed state: restores that lost a frame
    // or a step with the wrong input would have ended the fight as out of sync.
    EXPECT_EQ(b.session->State(), net::SessionState::Running);
}
