// The seasonal gift's cooldown: made on first run, kept in the save store, counted on the clock.
#include <gtest/gtest.h>

#include "progress/NoelGift.h"
#include "tests/progress/ProgressEnv.h"

TEST(NoelGift, AFreshInstallWaitsOneDayAndTheMomentSurvivesARelaunch) {
    ProgressEnv env("2026-12-22T20:45:30");
    NoelGift& noel = NoelGift::I();
    noel.RegisterSaveData();
    SaveStore::I().Load(true, true);
    noel.Init();
    // 20:45:30 local (UTC+1) is 19:45:30 UTC; the gift opens a day later.
    EXPECT_EQ(noel.saveData.ClaimedDay, "2026-12-23T19:45:30.0000000Z");
    EXPECT_NEAR(noel.GetRemainTime(), 86400.0, 0.01);
    env.StepSeconds(2);
    double remain = noel.GetRemainTime();
    EXPECT_LT(remain, 86399.0);
    EXPECT_GT(remain, 86397.0);

    env.Relaunch("2026-12-23T20:45:31");
    noel.saveData = {};
    noel.RegisterSaveData();
    SaveStore::I().Load(true, true);
    EXPECT_EQ(noel.saveData.ClaimedDay, "2026-12-23T19:45:30.0000000Z");
    EXPECT_NEAR(noel.GetRemainTime(), -1.0, 0.01);
}

TEST(NoelGift, ClaimedDayTextFromOtherWritersAndBrokenTextStillGiveAnInstant) {
    ProgressEnv env("2026-12-22T20:00:00");
    NoelGift& noel = NoelGift::I();
    struct Case {
        const char* stored;
        double remain;
    };
    const Case cases[] = {
        {R"({"ClaimedDay":"2026-12-22T20:00:00Z"})", 3600},      // an hour after 19:00 UTC
        {R"({"ClaimedDay":"2026-12-22T22:00:00+02:00"})", 3600}, // the same instant
        {R"({"ClaimedDay":"2026-12-22T21:00:00"})", 3600},       // no zone: local time
        {R"({"ClaimedDay":""})", 86400},
        {R"({"other":1})", 86400},
        {"", 86400},
        {"not json", 86400},
    };
    for (const auto& c : cases) {
        noel.SetData(c.stored);
        EXPECT_NEAR(noel.GetRemainTime(), c.remain, 0.01) << c.stored;
    }
    noel.saveData.ClaimedDay = "garbage";
    EXPECT_NEAR(noel.GetRemainTime(), 86400, 0.01);
    EXPECT_EQ(noel.saveData.ClaimedDay, "2026-12-23T19:00:00.0000000Z");
}

TEST(NoelGift, TheGiftCountsAsClaimedOnceTheFighterIsUnlocked) {
    ProgressEnv env;
    PlayerProgress::I()->Init(nullptr);
    EXPECT_FALSE(NoelGift::I().IsClaimedGift());
    PlayerProgress::I()->UnlockNewCharacter(CurrencyType::ADS, 0, NoelGift::sNoelGiftFighter);
    EXPECT_TRUE(NoelGift::I().IsClaimedGift());
}

TEST(NoelGift, ABadOrFarAheadMomentIsMendedOnLoadAndTheGiftOpensADayLater) {
    // The menu's setup loads the store, then saves; a relaunch a day later finds the gift open.
    for (const char* stored : {"garbage", "2026-13-40T99:00:00Z", "2090-01-01T00:00:00Z",
                               "9999-12-31T23:59:59.9999999Z", "2027-12-22T20:00:00+01:00"}) {
        SCOPED_TRACE(stored);
        ProgressEnv env("2026-12-22T20:45:30");
        NoelGift& noel = NoelGift::I();
        nlohmann::ordered_json record{{"ClaimedDay", stored}};
        noel.SetData(record.dump());
        noel.RegisterSaveData();
        SaveStore::I().Save(true, false);

        noel.saveData = {};
        SaveStore::I().Load(true, true);
        noel.Init();
        EXPECT_EQ(noel.saveData.ClaimedDay, "2026-12-23T19:45:30.0000000Z");
        // A second load before anything else happens (menu, fight, menu) keeps the mended moment.
        SaveStore::I().Load(true, true);
        EXPECT_NEAR(noel.GetRemainTime(), 86400.0, 0.01);

        env.Relaunch("2026-12-23T20:45:31");
        noel.saveData = {};
        noel.RegisterSaveData();
        SaveStore::I().Load(true, true);
        EXPECT_LT(noel.GetRemainTime(), 0);
    }
}

TEST(NoelGift, TheRemainingTimeNeverExceedsADayEvenWhenTheClockGoesBack) {
    ProgressEnv env("2026-12-22T20:00:00");
    NoelGift& noel = NoelGift::I();
    // Set in memory after a load, as a clock moved back during a run would leave it.
    noel.saveData.ClaimedDay = "2036-12-22T20:00:00Z";
    EXPECT_NEAR(noel.GetRemainTime(), 86400.0, 0.01);
    EXPECT_EQ(noel.saveData.ClaimedDay, "2026-12-23T19:00:00.0000000Z");
    // Long past is simply claimable, without overflowing on the way.
    for (const char* past : {"0001-01-01T00:00:00Z", "0001-01-01T00:00:00", "1500-06-01T12:00:00+02:00"}) {
        noel.saveData.ClaimedDay = past;
        EXPECT_LT(noel.GetRemainTime(), -1e9) << past;
        EXPECT_EQ(noel.saveData.ClaimedDay, past);
    }
}
