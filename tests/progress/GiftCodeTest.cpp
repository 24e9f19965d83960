// The gift-code client against a real HTTP server on 127.0.0.1 (a small python3 stand-in).
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "platform/Http.h"
#include "progress/GiftCodes.h"
#include "tests/fixtures/GiftServer.h"
#include "tests/progress/ProgressEnv.h"

namespace {

using RC = GiftCodes::eReturnCode;

using testing_support::GiftServer;

// A port on which nothing listens.
int ClosedPort() {
    // The zeroed address asks for port 0, so the system picks a free port on the loopback
    // interface. The socket is bound but never listens, and is closed before the number is handed
    // out.
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    // bind leaves the address as it was, with port 0; the port actually chosen has to be asked
    // for.
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    close(s);
    return ntohs(a.sin_port);
}

// One server process serves the whole suite while the environment and the service are new for each
// test. The server's request count therefore runs on from test to test, and tests compare it with
// a count they took themselves.
class GiftCodeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new GiftServer(); }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    static inline GiftServer* server = nullptr;

    ProgressEnv env;
    GiftCodes* gift = nullptr;

    void SetUp() override {
        // A fatal failure here keeps the test body from running, so a missing python3 shows as
        // this message and not as a row of wrong return codes.
        ASSERT_GT(server->port(), 0) << "the python3 gift server did not start";
        // A known identifier, so the short id is "abcdef".
        TempHome::Put(env.home.home() + "/device_id", "abcdef0123456789abcdef0123456789\n");
        GiftCodes::SetBaseUrl(server->base());
        GiftCodes::sTimeoutSeconds = 3;
        PlayerProgress::I()->Init(nullptr);
        gift = GiftCodes::I();
        // The service's data is registered before the load, so that the load has it to fill. Each
        // relaunch below repeats the same order.
        gift->RegisterSaveData();
        SaveStore::I().Load(true, true);
    }
    void TearDown() override {
        // Address, timeout and the offline variable belong to the process, not to the fixture.
        // They are put back here so that a test that stops early can't pass its settings on.
        GiftCodes::sTimeoutSeconds = sky::Http::kDefaultTimeoutSeconds;
        GiftCodes::SetBaseUrl("");
        unsetenv("SKYCLASH_OFFLINE");
    }

    struct Outcome {
        // Stays empty when no answer came within the frames allowed, which is distinct from every
        // return code.
        std::optional<RC> rc;
        int frames = 0; // frames stepped before the answer came
    };
    // Sends a code and runs the frame loop until the answer comes (or 10 s of frames).
    Outcome Send(const std::string& code) {
        Outcome o;
        std::thread::id frameThread = std::this_thread::get_id();
        gift->SendGiftCode(code, [&](RC rc) {
            // The answer must arrive on the thread that steps the engine, since it changes
            // progress that the frame loop also uses.
            EXPECT_EQ(std::this_thread::get_id(), frameThread);
            o.rc = rc;
        });
        while (!o.rc && o.frames < 300) {
            env.engine->Step(1.0f / 30);
            ++o.frames;
            // Gives the server real time to answer; without the sleep all 300 frames could be over
            // before a reply arrives.
            if (!o.rc) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return o;
    }
};

} // namespace

TEST_F(GiftCodeTest, EachAnswerOfTheServiceGivesItsReturnCode) {
    struct Case {
        const char* code;
        RC rc;
        int diamonds; // granted
    };
    // Every code here has eight letters, so each passes the client's own check and the result
    // comes from the server's answer.
    const Case cases[] = {
        {"GOODCODE", RC::None, 50},
        {"MINEONLY", RC::None, 5},
        {"NOUDIDAT", RC::None, 3},
        {"OTHERUDI", RC::WrongUDID, 0},
        {"NOTFOUND", RC::Invalid_GiftCode, 0},
        {"SERVERER", RC::InternalError, 0},
        {"MALFORME", RC::Invalid_GiftCode, 0},
        {"WRONGTYP", RC::Invalid_GiftCode, 0},
        {"WRONGFIG", RC::Invalid_GiftCode, 0},
        {"NOTOBJEC", RC::Invalid_GiftCode, 0},
        {"EMPTYBOD", RC::Invalid_GiftCode, 0},
        {"HUGEBODY", RC::InternalError, 0},
        // What the answer gives must be clear: fighters the game has, each once, each key once.
        {"UNKNOWNF", RC::Invalid_GiftCode, 0},
        {"TWICEFIG", RC::Invalid_GiftCode, 0},
        {"NULINNAM", RC::Invalid_GiftCode, 0},
        {"DUPLKEYS", RC::Invalid_GiftCode, 0},
        // A redirect is followed on the same service only.
        {"REDIRSAM", RC::None, 3},
        {"REDIROFF", RC::InternalError, 0},
    };
    PlayerProgress* dm = PlayerProgress::I();
    for (const auto& c : cases) {
        // Balance and used codes grow from case to case, so each case is judged by the difference
        // it makes.
        int before = dm->diamond();
        size_t used = gift->saveData.UsedGiftCode.size();
        Outcome o = Send(c.code);
        // Must stop the test, as the next line dereferences the answer.
        ASSERT_TRUE(o.rc) << c.code;
        EXPECT_EQ(*o.rc, c.rc) << c.code << " gave " << GiftCodes::ReturnCodeName(*o.rc);
        EXPECT_EQ(dm->diamond() - before, c.diamonds) << c.code;
        // Only a redeemed code is recorded; a refused or failed one leaves no trace and can be
        // tried again.
        EXPECT_EQ(gift->saveData.UsedGiftCode.size(), used + (c.rc == RC::None ? 1 : 0)) << c.code;
    }
    // The fighters of a document are appended even when already owned.
    auto& owned = dm->saveData.unlockCharacter;
    EXPECT_EQ(std::count(owned.begin(), owned.end(), "VESK"), 2);
    EXPECT_TRUE(dm->IsUnlockCharacter("KAIRO"));
}

TEST_F(GiftCodeTest, ARedeemedCodeIsRefusedBeforeAnyRequestAlsoAfterARelaunch) {
    ASSERT_EQ(Send("GOODCODE").rc, RC::None);
    // Taken after the first redemption. That it stays the same, here and after the relaunch,
    // proves the refusal comes from the stored list and not from the server.
    int requests = server->Requests();
    EXPECT_EQ(Send("GOODCODE").rc, RC::UsedGiftCode);
    EXPECT_EQ(server->Requests(), requests);

    // The relaunch leaves the old service pointer stale, so it is fetched again and set up as in
    // SetUp.
    env.Relaunch("2026-12-23T10:00:00");
    PlayerProgress::I()->Init(nullptr);
    gift = GiftCodes::I();
    gift->RegisterSaveData();
    SaveStore::I().Load(true, true);
    EXPECT_EQ(gift->saveData.UsedGiftCode, std::vector<std::string>{"GOODCODE"});
    EXPECT_EQ(Send("GOODCODE").rc, RC::UsedGiftCode);
    EXPECT_EQ(server->Requests(), requests);
}

TEST_F(GiftCodeTest, OnlyEightLettersOrDigitsAreEverPutIntoAnAddress) {
    int requests = server->Requests();
    // Too short, too long, then eight characters with a space, a path or a query in them. The last
    // one is eight bytes too, as its one non-ASCII letter takes two, so a length check alone would
    // let it through. Its literal is split because the E would otherwise be read as part of the
    // hex escape.
    for (const char* bad : {"", "GOODCOD", "GOODCODE9", "GOOD COD", "../admin", "GOOD?x=1",
                            "GOODC\xC3\x84"
                            "E"})
        EXPECT_EQ(Send(bad).rc, RC::Invalid_GiftCode) << bad;
    EXPECT_EQ(server->Requests(), requests);
}

TEST_F(GiftCodeTest, NoNetworkOrNoServiceAnswersWithoutARequest) {
    int requests = server->Requests();
    setenv("SKYCLASH_OFFLINE", "1", 1);
    EXPECT_EQ(Send("GOODCODE").rc, RC::NoInternetConnection);
    // Back online before the second half, so that its result comes from the address and not from
    // the missing network.
    unsetenv("SKYCLASH_OFFLINE");
    GiftCodes::SetBaseUrl("");
    EXPECT_EQ(Send("GOODCODE").rc, RC::InternalError);
    EXPECT_EQ(server->Requests(), requests);
    EXPECT_TRUE(gift->saveData.UsedGiftCode.empty());
}

TEST_F(GiftCodeTest, ASilentServerTimesOutWhileTheFrameLoopKeepsTicking) {
    // Shorter than in SetUp because Send waits 300 frames of 5 ms, about 1.5 s of real time: the
    // usual 3 s would outlast its loop.
    GiftCodes::sTimeoutSeconds = 0.5;
    Outcome o = Send("SILENTSV");
    EXPECT_EQ(o.rc, RC::InternalError);
    // Half a second of waiting at 5 ms a frame: the loop ran many frames meanwhile.
    EXPECT_GT(o.frames, 20);
    // A request that timed out is gone, not left behind to answer into a later test.
    EXPECT_EQ(sky::Http::Pending(), 0);

    // Unlike the silent server, this address has no listener, so the connection itself fails; the
    // player gets the same code.
    GiftCodes::SetBaseUrl("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/raw/");
    EXPECT_EQ(Send("GOODCODE").rc, RC::InternalError);
    EXPECT_EQ(PlayerProgress::I()->diamond(), 0);
}

TEST_F(GiftCodeTest, ACodeThatCannotBeRecordedPaysNothingAndStaysRedeemableAfterARelaunch) {
    // Directories where the store file and its backup belong: neither can be replaced.
    const std::string current = env.home.data() + "/" + SaveStore::MANDATORY_SAVE_NAME;
    const std::string backup = env.home.data() + "/_" + SaveStore::MANDATORY_SAVE_NAME;
    // A file inside keeps each directory from being empty, so a plain remove can't clear it out of
    // the way either.
    TempHome::Put(current + "/blocker", "x");
    TempHome::Put(backup + "/blocker", "x");
    // The server accepts this code; the failure is the store's. Nothing is paid, because the code
    // must be on disk before its reward is given.
    EXPECT_EQ(Send("GOODCODE").rc, RC::InternalError);
    EXPECT_EQ(PlayerProgress::I()->diamond(), 0);
    EXPECT_FALSE(PlayerProgress::I()->IsUnlockCharacter("KAIRO"));
    EXPECT_TRUE(gift->saveData.UsedGiftCode.empty());
    EXPECT_FALSE(env.errors.empty());

    auto relaunch = [&] {
        env.Relaunch("2026-12-23T10:00:00");
        PlayerProgress::I()->Init(nullptr);
        gift = GiftCodes::I();
        gift->RegisterSaveData();
        SaveStore::I().Load(true, true);
    };
    // The way is cleared before the relaunch, so the new run can write its store again.
    std::filesystem::remove_all(current);
    std::filesystem::remove_all(backup);
    relaunch();
    EXPECT_EQ(PlayerProgress::I()->diamond(), 0);
    EXPECT_EQ(Send("GOODCODE").rc, RC::None);
    EXPECT_EQ(PlayerProgress::I()->diamond(), 50);

    // Paid once: after another relaunch the code is used and the diamonds are there once.
    relaunch();
    EXPECT_EQ(PlayerProgress::I()->diamond(), 50);
    EXPECT_EQ(Send("GOODCODE").rc, RC::UsedGiftCode);
    // Still 50: neither the second relaunch nor the refused code pays again.
    EXPECT_EQ(PlayerProgress::I()->diamond(), 50);
}

TEST_F(GiftCodeTest, AnAnswerAfterTheServiceHasClosedIsDroppedAndTheCodeStaysUnused) {
    bool called = false;
    // The flag is captured by reference and lives until the test ends, which is after the request
    // is finished.
    gift->SendGiftCode("SLOWGOOD", [&](RC) { called = true; });
    sky::Destroy(gift->node()); // the menu goes while the request is out
    env.engine->Step(1.0f / 30);
    // Waits for the request to end, not for the callback, which must not come. From the destroy
    // until it is fetched again below, `gift` points to a service that is gone and must not be
    // used.
    for (int i = 0; i < 200 && sky::Http::Pending() > 0; ++i) {
        env.engine->Step(1.0f / 30);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(sky::Http::Pending(), 0);
    EXPECT_FALSE(called);
    EXPECT_EQ(PlayerProgress::I()->diamond(), 0);
    // A dropped answer leaves no event either, so it isn't counted as a redemption.
    EXPECT_TRUE(env.EventsOf("gift_code").empty());

    // The next menu's service finds the code unused and redeems it.
    gift = GiftCodes::I();
    gift->RegisterSaveData();
    SaveStore::I().Load(true, true);
    EXPECT_TRUE(gift->saveData.UsedGiftCode.empty());
    // The same code now pays in full, which shows that the first, dropped answer marked nothing as
    // used.
    EXPECT_EQ(Send("SLOWGOOD").rc, RC::None);
    EXPECT_EQ(PlayerProgress::I()->diamond(), 50);
}

// Calls the parser directly, with no server or fixture, so limits can be tried with bodies the
// service never sends.
TEST(GiftDocument, AmountsAndListsFromOutsideAreBounded) {
    struct Case {
        const char* body;
        bool usable;
    };
    const std::string tooMany = [] {
        std::string names;
        // The loop runs to the limit inclusive and so makes one name more than allowed.
        for (size_t i = 0; i <= GiftCodes::kMaxFighters; ++i)
            names += std::string(i ? "," : "") + "\"F" + std::to_string(i) + "\"";
        return R"({"Fighter":[)" + names + "]}";
    }();
    const std::string longName = R"({"Fighter":[")" + std::string(65, 'N') + R"("]})";
    // The two built strings are held by pointer, so they must outlive this table. Among the
    // amounts, 1000000 is the last accepted. 18446744073709551615 is the largest unsigned 64-bit
    // number and would turn into -1 if it were narrowed to a signed one before the check.
    const Case cases[] = {
        {R"({"Diamond":0})", true},
        {R"({"Diamond":1000000})", true},
        {R"({"Diamond":1000001})", false},
        {R"({"Diamond":-1})", false},
        {R"({"Diamond":-2147483648})", false},
        {R"({"Diamond":2147483647})", false},
        {R"({"Diamond":18446744073709551615})", false},
        {R"({"Diamond":5.5})", false},
        {R"({"Fighter":[""]})", false},
        {longName.c_str(), false},
        {tooMany.c_str(), false},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(GiftCodes::ParseReward(c.body, &why).has_value(), c.usable) << c.body << ": " << why;
    }
}

// A run stopped anywhere after the code and its reward were stored: the next menu setup pays the
// reward if the record does not list it, lets it go if it does, and a setup after that pays
// nothing more. Each case is the pair of files one such stop leaves.
TEST_F(GiftCodeTest, ARewardLeftPendingByAStoppedRunIsPaidExactlyOnceAtTheNextSetup) {
    // The flag says on which side of the record's write the run stopped, and so whether the next
    // setup has to pay or only to tidy up.
    struct Case {
        const char* stoppedAt;
        bool recordHasIt;
    } cases[] = {{"before the record was written", false}, {"before the store let the reward go", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stoppedAt);
        const PendingReward reward{"a1b2c3d4e5f60718", 7, {"ZEPHRA"}};
        // The store's side is the same in both cases: the code already counts as used while its
        // reward waits.
        gift->saveData = {{"PENDING1"}, {reward}};
        ASSERT_TRUE(SaveStore::I().SaveAndWait(true, true));
        PlayerProgress* dm = PlayerProgress::I();
        // Stages the record by hand: with the reward it has 7 diamonds, the fighter and the
        // reward's id, without it none of them.
        dm->saveData.diamond = c.recordHasIt ? 7 : 0;
        dm->saveData.unlockCharacter = {"KAIREN"};
        if (c.recordHasIt) dm->saveData.unlockCharacter.push_back("ZEPHRA");
        // The unpaid case lists some other id, so a check for a non-empty list would wrongly skip
        // the payment; the id itself has to match.
        dm->saveData.appliedRewards = c.recordHasIt ? std::vector<std::string>{reward.id}
                                                    : std::vector<std::string>{"0000000000000001"};
        dm->SaveGameData();

        // The first setup settles the reward. The second runs on what the first left on disk and
        // must find nothing to pay.
        for (int setup = 0; setup < 2; ++setup) {
            env.Relaunch("2026-12-23T10:00:00");
            PlayerProgress::I()->Init(nullptr);
            gift = GiftCodes::I();
            gift->RegisterSaveData();
            SaveStore::I().Load(true, true);
            gift->SettlePending();
            // Frames before and after the flush let both halves finish, the payment in the record
            // and the release in the store, before the next relaunch.
            env.StepSeconds(0.2);
            sky::Files::Flush();
            env.StepSeconds(0.2);
            dm = PlayerProgress::I();
            // 7 in both cases and after both setups: 0 would be a lost reward, 14 one paid twice.
            EXPECT_EQ(dm->diamond(), 7) << "setup " << setup;
            EXPECT_EQ(std::count(dm->saveData.unlockCharacter.begin(), dm->saveData.unlockCharacter.end(),
                                 "ZEPHRA"),
                      1)
                << "setup " << setup;
        }
        // Settled: nothing is left on either side, and the code stays used.
        EXPECT_TRUE(gift->saveData.Pending.empty());
        // The unrelated id is cleared as well, so the list doesn't grow with ids that no pending
        // reward refers to.
        EXPECT_TRUE(PlayerProgress::I()->saveData.appliedRewards.empty());
        EXPECT_EQ(gift->saveData.UsedGiftCode, std::vector<std::string>{"PENDING1"});
    }
}
