// The player's progress as the game drives it: first launch, load and save, the day boundary,
// advert unlocks, the switches, and a damaged stored record.
#include <gtest/gtest.h>

#include <limits>

#include "platform/Prefs.h"
#include "progress/PlayerProgress.h"
#include "tests/TempHome.h"
#include "tests/progress/ProgressEnv.h"

namespace {
using Strings = std::vector<std::string>;
}

TEST(PlayerProgress, FirstLaunchOwnsTheFreeFightersAndHasAFreeCasinoSpin) {
    ProgressEnv env;
    PlayerProgress* dm = PlayerProgress::I();
    bool called = false;
    dm->Init([&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_TRUE(dm->firstLaunch);
    // Free VESKE fighters in table order, then those not sold for currency (not the gift fighter).
    EXPECT_EQ(dm->saveData.unlockCharacter, (Strings{"VESK", "ZEN", "TOLMIR"}));
    EXPECT_EQ(dm->vesk(), 0);
    EXPECT_EQ(dm->saveData.lastFreeCasino.ToRoundTrip(), "2025-12-22T20:45:30.0000000+01:00");
    // Loading alone writes nothing.
    EXPECT_FALSE(sky::Prefs::HasKey(PlayerProgress::kSaveKey));
}

TEST(PlayerProgress, ASavedRecordLoadsBackOnTheNextLaunch) {
    ProgressEnv env;
    PlayerProgress* dm = PlayerProgress::I();
    dm->Init(nullptr);
    dm->AddVesk(120);
    dm->SpendVesk(20);
    dm->AddDiamond(7);
    dm->UnlockNewCharacter(CurrencyType::VESKE, 60, "KAIRO");
    dm->UnlockNewCharacter(CurrencyType::ADS, 99, "ADS5"); // not charged
    dm->UpdateDailyMission(DailyTaskType::ARCADE, 2);
    dm->ClaimedDailyMission(4);
    GameSaveData before = dm->saveData;
    EXPECT_EQ(dm->vesk(), 40);

    auto currency = env.EventsOf("currency");
    ASSERT_EQ(currency.size(), 4u);
    EXPECT_EQ(currency[3]["currency"], "VESKE");
    EXPECT_EQ(currency[3]["amount"], -60);
    EXPECT_EQ(currency[3]["total"], 40);
    EXPECT_EQ(env.EventsOf("save").size(), 7u);

    env.Relaunch("2026-12-22T21:00:00");
    PlayerProgress* again = PlayerProgress::I();
    // A fresh manager (its address may be the old one's, reused by the allocator) knows nothing yet.
    ASSERT_NE(again->saveData, before);
    again->Init(nullptr);
    EXPECT_FALSE(again->firstLaunch);
    EXPECT_EQ(again->saveData, before);
    EXPECT_TRUE(again->IsUnlockCharacter("ADS5"));
    EXPECT_FALSE(again->IsUnlockCharacter("GEM"));
    // The dump holds the record as stored.
    EXPECT_EQ(sky::Events::Dump()["progress"]["vesk"], 40);
}

TEST(PlayerProgress, StoredTextShorterThanElevenCharactersCountsAsNoRecord) {
    ProgressEnv env;
    sky::Prefs::SetString(PlayerProgress::kSaveKey, R"({"vesk":9})"); // 10 characters
    PlayerProgress::I()->LoadSaveGameData();
    EXPECT_TRUE(PlayerProgress::I()->firstLaunch);
    EXPECT_EQ(PlayerProgress::I()->vesk(), 0);
    EXPECT_TRUE(env.errors.empty());
}

TEST(PlayerProgress, OldRecordsCarryTheirAdvertCountsIntoTheTotal) {
    ProgressEnv env;
    sky::Prefs::SetString(PlayerProgress::kSaveKey,
                          R"({"tolmirAdsWatched":3,"orventAdsWatched":2,"totalAdsWatched":0})");
    PlayerProgress::I()->LoadSaveGameData();
    EXPECT_EQ(PlayerProgress::I()->saveData.totalAdsWatched, 5);
    sky::Prefs::SetString(PlayerProgress::kSaveKey, R"({"tolmirAdsWatched":3,"totalAdsWatched":4})");
    PlayerProgress::I()->LoadSaveGameData();
    EXPECT_EQ(PlayerProgress::I()->saveData.totalAdsWatched, 4);
}

TEST(PlayerProgress, ADamagedStoredRecordIsKeptAsideAndLoggedBeforeANewOneIsMade) {
    ProgressEnv env;
    const std::string damaged = R"({"vesk":1500,"diamond":4)"; // torn: no closing brace
    sky::Prefs::SetString(PlayerProgress::kSaveKey, damaged);
    sky::Prefs::Save();
    PlayerProgress* dm = PlayerProgress::I();
    dm->Init(nullptr);
    EXPECT_TRUE(dm->firstLaunch);
    EXPECT_EQ(dm->vesk(), 0);
    ASSERT_EQ(env.errors.size(), 1u);
    EXPECT_NE(env.errors[0].find("SAVE_GAME_DATA_CORRUPT_20261222T204530"), std::string::npos)
        << env.errors[0];

    // Kept on disk at once, so it survives the new record being saved over the old key.
    dm->SaveGameData();
    sky::Prefs::Close();
    EXPECT_EQ(sky::Prefs::GetString("SAVE_GAME_DATA_CORRUPT_20261222T204530"), damaged);
    EXPECT_NE(sky::Prefs::GetString(PlayerProgress::kSaveKey), damaged);

    // A record with one unreadable member keeps the rest and keeps the text too.
    sky::Prefs::SetString(PlayerProgress::kSaveKey, R"({"vesk":1500,"diamond":"four"})");
    dm->LoadSaveGameData();
    EXPECT_FALSE(dm->firstLaunch);
    EXPECT_EQ(dm->vesk(), 1500);
    EXPECT_EQ(sky::Prefs::GetString("SAVE_GAME_DATA_CORRUPT_20261222T204530_2"),
              R"({"vesk":1500,"diamond":"four"})");
}

TEST(PlayerProgress, ARecordThatIsNotTextIsKeptAsItIsAndAWrongTypedMemberIsKeptOnlyOnce) {
    ProgressEnv env;
    PlayerProgress* dm = PlayerProgress::I();
    // An object under the record's key: kept as the same object, logged naming the file.
    auto stored = nlohmann::ordered_json::parse(R"({"vesk": 500, "diamond": 7})");
    TempHome::Put(sky::Prefs::Path(), R"({"SAVE_GAME_DATA": {"vesk": 500, "diamond": 7}})");
    sky::Prefs::Close();
    dm->LoadSaveGameData();
    EXPECT_TRUE(dm->firstLaunch);
    ASSERT_EQ(env.errors.size(), 1u);
    EXPECT_NE(env.errors[0].find("prefs.json"), std::string::npos) << env.errors[0];
    sky::Prefs::Close();
    EXPECT_EQ(sky::Prefs::GetJsonText("SAVE_GAME_DATA_CORRUPT_20261222T204530"), stored.dump());

    // One member of the wrong type: kept aside once, and the repaired record is saved at once, so
    // later starts find nothing to keep.
    sky::Prefs::SetString(PlayerProgress::kSaveKey, R"({"vesk":1500,"diamond":"four"})");
    sky::Prefs::Save();
    for (int start = 0; start < 3; ++start) {
        sky::Prefs::Close();
        dm->LoadSaveGameData();
        EXPECT_EQ(dm->vesk(), 1500);
    }
    int kept = 0;
    for (const auto& key : sky::Prefs::Keys())
        kept += key.rfind("SAVE_GAME_DATA_CORRUPT_", 0) == 0;
    EXPECT_EQ(kept, 2);
}

TEST(PlayerProgress, TheDailyResetHappensOnceADayAcrossMidnight) {
    ProgressEnv env("2026-12-22T23:59:50");
    PlayerProgress* dm = PlayerProgress::I();
    dm->Init(nullptr);
    dm->CheckResetNewDay(); // the unset last login is another day
    EXPECT_EQ(dm->saveData.playedDay, 1);
    EXPECT_EQ(dm->saveData.lastLogin.ToRoundTrip(), "2026-12-22T23:59:50.0000000+01:00");

    dm->UpdateDailyMission(DailyTaskType::VERSUS, 3);
    dm->saveData.rewardVideoView = 4;
    dm->saveData.doubleDailyTaskReward = true;
    dm->saveData.refreshDailyTaskReward = true;
    GameSaveData sameDay = dm->saveData;
    dm->CheckResetNewDay();
    EXPECT_EQ(dm->saveData, sameDay);

    env.StepSeconds(11); // past midnight on the device clock
    dm->CheckResetNewDay();
    EXPECT_TRUE(dm->saveData.dailyTask.empty());
    EXPECT_EQ(dm->saveData.rewardVideoView, 0);
    EXPECT_FALSE(dm->saveData.doubleDailyTaskReward);
    EXPECT_FALSE(dm->saveData.refreshDailyTaskReward);
    EXPECT_EQ(dm->saveData.playedDay, 2);
    EXPECT_EQ(dm->saveData.lastLogin.Day(), 23);

    // A refresh keeps the day's refresh flag but starts the rest afresh.
    dm->saveData.refreshDailyTaskReward = true;
    dm->saveData.doubleDailyTaskReward = true;
    dm->ResetDailyTask(false);
    EXPECT_TRUE(dm->saveData.refreshDailyTaskReward);
    EXPECT_FALSE(dm->saveData.doubleDailyTaskReward);
}

TEST(PlayerProgress, OneAdvertThatReachesTwoPricesUnlocksBothAndShowsTheMessageOnce) {
    ProgressEnv env;
    PlayerProgress* dm = PlayerProgress::I();
    dm->Init(nullptr);
    dm->saveData.totalAdsWatched = 5;
    dm->saveData.unlockCharacter = {"VESK"};
    dm->ViewRewardedAds();
    EXPECT_EQ(dm->saveData.totalAdsWatched, 6);
    EXPECT_EQ(dm->saveData.rewardVideoView, 1);
    EXPECT_EQ(dm->saveData.unlockCharacter, (Strings{"VESK", "ADS5", "ADS6"}));
    auto dialogs = env.EventsOf("dialog");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]["dialog"], "MessageDialog");
    EXPECT_EQ(dialogs[0]["msg"], "You unlocked ADS5 and ADS6 by watching videos.");
    EXPECT_TRUE(env.EventsOf("save").empty()); // the caller saves

    std::vector<std::string> shown;
    dm->showMessage = [&](const std::string& m) { shown.push_back(m); };
    dm->ViewRewardedAds();
    EXPECT_TRUE(shown.empty()); // nothing new to unlock
}

TEST(PlayerProgress, SwitchesAreOnOnlyWhenTheStoredIntegerIsExactlyOne) {
    ProgressEnv env;
    PlayerProgress* dm = PlayerProgress::I();
    EXPECT_TRUE(dm->isSoundOn()); // absent: on
    struct Case {
        int stored;
        bool on;
    };
    for (Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        sky::Prefs::SetInt("MusicOn", c.stored);
        EXPECT_EQ(dm->isMusicOn(), c.on) << c.stored;
    }
    dm->SetVibrateOn(false);
    dm->SetSoundOn(true);
    sky::Prefs::Close(); // written at once
    EXPECT_EQ(sky::Prefs::GetInt("VibrateOn", 9), 0);
    EXPECT_EQ(sky::Prefs::GetInt("SoundOn", 9), 1);
}

TEST(PlayerProgress, BalancesAndCountsSaturateInsteadOfWrapping) {
    ProgressEnv env;
    PlayerProgress* dm = PlayerProgress::I();
    dm->Init(nullptr);
    constexpr int kMax = std::numeric_limits<int32_t>::max();
    constexpr int kMin = std::numeric_limits<int32_t>::min();
    dm->AddDiamond(kMax);
    dm->AddDiamond(49);
    EXPECT_EQ(dm->diamond(), kMax);
    dm->saveData.vesk = kMin + 10;
    dm->SpendVesk(100);
    EXPECT_EQ(dm->vesk(), kMin);
    dm->SpendVesk(kMin); // spending a negative amount is a gain, and it saturates too
    EXPECT_EQ(dm->vesk(), 0);
    dm->saveData.diamond = kMin + 1;
    dm->UnlockNewCharacter(CurrencyType::DIAMOND, 30, "GEM");
    EXPECT_EQ(dm->diamond(), kMin);
    EXPECT_EQ(env.EventsOf("currency").back()["total"], kMin);

    dm->UpdateDailyMission(DailyTaskType::VERSUS, kMax);
    dm->UpdateDailyMission(DailyTaskType::VERSUS, 1);
    EXPECT_EQ(dm->GetDailyMission(int(DailyTaskType::VERSUS)).number_, kMax);
    dm->saveData.totalAdsWatched = kMax;
    dm->ViewRewardedAds();
    EXPECT_EQ(dm->saveData.totalAdsWatched, kMax);
    // A stored record with huge counts of old adverts gives a saturated total.
    sky::Prefs::SetString(PlayerProgress::kSaveKey,
                          R"({"tolmirAdsWatched":2147483647,"orventAdsWatched":5,"totalAdsWatched":0})");
    dm->LoadSaveGameData();
    EXPECT_EQ(dm->saveData.totalAdsWatched, kMax);
}

TEST(PlayerProgress, TheFightersOwnedFromTheStartAreGrantedAgainWhenTheRecordLacksThem) {
    struct Case {
        const char* stored;
        Strings owned;
    };
    const Case cases[] = {
        {R"({"vesk":120,"diamond":3})", {"VESK", "ZEN", "TOLMIR"}},
        {R"({"vesk":120,"unlockCharacter":"VESK"})", {"VESK", "ZEN", "TOLMIR"}},
        {R"({"vesk":120,"unlockCharacter":["KAIRO",7]})", {"VESK", "ZEN", "TOLMIR"}},
        {R"({"vesk":120,"unlockCharacter":[]})", {"VESK", "ZEN", "TOLMIR"}},
        {R"({"vesk":120,"unlockCharacter":["KAIRO","ZEN"]})", {"KAIRO", "ZEN", "VESK", "TOLMIR"}},
        {R"({"vesk":120,"unlockCharacter":["VESK","ZEN","TOLMIR","GEM"]})", {"VESK", "ZEN", "TOLMIR", "GEM"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        ProgressEnv env;
        sky::Prefs::SetString(PlayerProgress::kSaveKey, c.stored);
        PlayerProgress* dm = PlayerProgress::I();
        dm->Init(nullptr);
        EXPECT_FALSE(dm->firstLaunch);
        EXPECT_EQ(dm->vesk(), 120); // the rest of the record is kept
        EXPECT_EQ(dm->saveData.unlockCharacter, c.owned);
        // Stored at once, so the dump and a relaunch see the same list.
        auto stored = nlohmann::json::parse(sky::Prefs::GetString(PlayerProgress::kSaveKey));
        EXPECT_EQ(stored["unlockCharacter"], nlohmann::json(c.owned));
    }
}

TEST(PlayerProgress, TheDumpShowsTheStoredRecordInItsMemberOrder) {
    ProgressEnv env;
    PlayerProgress* dm = PlayerProgress::I();
    dm->Init(nullptr);
    dm->AddVesk(5);
    EXPECT_EQ(sky::Events::Dump()["progress"].dump(), sky::Prefs::GetString(PlayerProgress::kSaveKey));
}

// A fight's reward owed by the result screen, and what was paid for a fight (a revive, boosters):
// each change is one write, and what a run leaves unsettled is settled exactly once at the next
// start: an owed reward paid, a payment for a fight that never began given back and told.
TEST(PlayerProgress, WhatARunLeavesUnsettledIsSettledOnceAtTheNextStart) {
    using Prepaid = GameSaveData::FightPrepaid;
    struct Case {
        const char* name;
        std::function<void(PlayerProgress&)> run;
        int writes; // saves the run makes
        int vesk, diamond, boostPower, boostKi;
        const char* told; // what the menu says at the next start, if anything
    };
    const Case cases[] = {
        {"a reward shown, the run ends", [](PlayerProgress& d) { d.OweFightReward(130); }, 1, 130, 20, 2, 2,
         nullptr},
        {"a reward shown and claimed twice over",
         [](PlayerProgress& d) {
             d.OweFightReward(130);
             d.ClaimFightReward(260);
         },
         2, 260, 20, 2, 2, nullptr},
        {"a reward left at the menu",
         [](PlayerProgress& d) {
             d.OweFightReward(130);
             d.ForgoFightReward();
         },
         2, 0, 20, 2, 2, nullptr},
        {"a revive paid, the run ends", [](PlayerProgress& d) { d.PrepayFight({.diamond = 5}); }, 1, 0, 20, 2,
         2, "The last run ended before your revive began: your 5 diamonds are back."},
        {"boosters taken, the run ends",
         [](PlayerProgress& d) { d.PrepayFight({.boostPower = 1, .boostKi = 1}); }, 1, 0, 20, 2, 2,
         "The last run ended before your match began: your boosters are back."},
        {"a revive paid and its fight begun",
         [](PlayerProgress& d) {
             d.PrepayFight({.diamond = 5});
             d.FightBegan();
         },
         2, 0, 15, 2, 2, nullptr},
        {"boosters taken and the match begun",
         [](PlayerProgress& d) {
             d.PrepayFight({.boostPower = 1});
             d.FightBegan();
         },
         2, 0, 20, 1, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressEnv env;
        PlayerProgress* dm = PlayerProgress::I();
        dm->Init(nullptr);
        dm->saveData.diamond = 20;
        dm->saveData.boostPower = dm->saveData.boostKi = 2;
        dm->SaveGameData();
        size_t saves = env.EventsOf("save").size();
        c.run(*dm);
        EXPECT_EQ(env.EventsOf("save").size() - saves, size_t(c.writes));
        for (int launch = 0; launch < 2; ++launch) {
            env.Relaunch("2026-12-22T21:00:00");
            std::vector<std::string> shown;
            PlayerProgress::I()->showMessage = [&](const std::string& m) { shown.push_back(m); };
            PlayerProgress::I()->Init(nullptr);
            PlayerProgress::I()->ShowPendingNotice();
            const GameSaveData& s = PlayerProgress::I()->saveData;
            EXPECT_EQ(s.vesk, c.vesk) << "launch " << launch;
            EXPECT_EQ(s.diamond, c.diamond) << "launch " << launch;
            EXPECT_EQ(s.boostPower, c.boostPower) << "launch " << launch;
            EXPECT_EQ(s.boostKi, c.boostKi) << "launch " << launch;
            EXPECT_EQ(s.unclaimedReward, 0);
            EXPECT_EQ(s.fightPrepaid, Prepaid{});
            EXPECT_EQ(shown,
                      c.told && launch == 0 ? std::vector<std::string>{c.told} : std::vector<std::string>{});
            sky::Files::AwaitAllWrites();
        }
    }
}
