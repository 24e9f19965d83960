// Whole runs over one home folder, as a player's launches would go: the files a run leaves, and a
// next run after each of them was damaged by hand.
#include <gtest/gtest.h>

#include "progress/GiftCodes.h"
#include "progress/MenuSetup.h"
#include "progress/NoelGift.h"
#include "tests/progress/ProgressEnv.h"

namespace {

// Boot plus one main-menu setup.
void Launch(ProgressEnv& env, const std::string& now, bool first) {
    // The first launch runs in the environment the caller has just built, so `now` is ignored for
    // it.
    if (!first) env.Relaunch(now);
    // Cleared by hand, so that a moment still in memory cannot pass for one read back from the
    // store.
    NoelGift::I().saveData = {};
    PlayerProgress::I()->Init(nullptr);
    MenuSetup::Run();
}

bool AnyErrorMentions(const ProgressEnv& env, const std::string& what) {
    // A substring is enough, so callers need not spell out the whole message.
    for (const auto& e : env.errors)
        if (e.find(what) != std::string::npos) return true;
    return false;
}

} // namespace

TEST(HomeScenario, RunsLeaveTheRecordAndBothStoreFilesAndSurviveHandDamage) {
    ProgressEnv env("2026-12-22T20:45:30");
    Launch(env, "", true);
    Launch(env, "2026-12-23T08:00:00", false);
    EXPECT_TRUE(env.errors.empty());

    // The record as stored: the members in their order, dates with the local offset.
    sky::Prefs::Close();
    auto prefs = nlohmann::ordered_json::parse(TempHome::Slurp(env.home.home() + "/prefs.json"));
    // The record is text inside the prefs document, hence the second parse. Both use ordered_json
    // because plain json sorts its keys and would lose the stored order.
    auto record = nlohmann::ordered_json::parse(prefs["SAVE_GAME_DATA"].get<std::string>());
    std::vector<std::string> keys;
    for (const auto& [k, v] : record.items())
        keys.push_back(k);
    // Only the member names and their order are taken from the fixture, since the values depend on
    // the run.
    auto golden = nlohmann::ordered_json::parse(
        TempHome::Slurp(std::string(SKYCLASH_TEST_FIXTURES) + "/progress/save_game_data.json"));
    std::vector<std::string> goldenKeys;
    for (const auto& [k, v] : golden.items())
        goldenKeys.push_back(k);
    EXPECT_EQ(keys, goldenKeys);
    // One launch on the 22nd and one on the 23rd: the unset last login makes the first count as
    // day 1, and the change of date makes the second day 2.
    EXPECT_EQ(record["playedDay"], 2);
    EXPECT_EQ(record["lastLogin"], "2026-12-23T08:00:00.0000000+01:00");
    EXPECT_EQ(record["unlockCharacter"], (nlohmann::ordered_json{"VESK", "ZEN", "TOLMIR"}));

    // The backup sits beside the group file under the same name with a leading underscore.
    const std::string group = env.home.data() + "/" + SaveStore::MANDATORY_SAVE_NAME;
    const std::string backup = env.home.data() + "/_" + SaveStore::MANDATORY_SAVE_NAME;
    ASSERT_TRUE(std::filesystem::exists(group));
    ASSERT_TRUE(std::filesystem::exists(backup));

    // Damage all three by hand.
    const std::string badPrefs = "{\"SAVE_GAME_DATA\": \"{\\\"vesk\\\": 9";
    const std::string badGroup = "scrambled with another device's key, or simply broken";
    TempHome::Put(env.home.home() + "/prefs.json", badPrefs);
    TempHome::Put(group, badGroup);
    // Both copies are damaged, so neither can stand in for the other. The extra "!" makes their
    // bytes differ, so a mix-up between the two kept files would show below.
    TempHome::Put(backup, badGroup + "!");
    env.errors.clear();
    Launch(env, "2026-12-23T09:00:00", false);

    EXPECT_TRUE(AnyErrorMentions(env, "prefs.json does not parse")) << ::testing::PrintToString(env.errors);
    EXPECT_TRUE(AnyErrorMentions(env, std::string(SaveStore::MANDATORY_SAVE_NAME) + " does not read back"));
    EXPECT_TRUE(
        AnyErrorMentions(env, std::string("_") + SaveStore::MANDATORY_SAVE_NAME + " does not read back"));
    // The kept names go on after ".corrupt-", so they are looked up by prefix. The backup's begins
    // with an underscore and so is not counted with the group's.
    auto keptPrefs = TempHome::FilesStartingWith(env.home.home(), "prefs.json.corrupt-");
    auto keptGroup = TempHome::FilesStartingWith(env.home.data(),
                                                 std::string(SaveStore::MANDATORY_SAVE_NAME) + ".corrupt-");
    auto keptBackup = TempHome::FilesStartingWith(
        env.home.data(), std::string("_") + SaveStore::MANDATORY_SAVE_NAME + ".corrupt-");
    // Exactly one copy of each is expected, and the checks stop here otherwise because the lines
    // below index the lists.
    ASSERT_EQ(keptPrefs.size(), 1u);
    ASSERT_EQ(keptGroup.size(), 1u);
    ASSERT_EQ(keptBackup.size(), 1u);
    EXPECT_EQ(TempHome::Slurp(keptPrefs[0]), badPrefs);
    EXPECT_EQ(TempHome::Slurp(keptGroup[0]), badGroup);
    EXPECT_EQ(TempHome::Slurp(keptBackup[0]), badGroup + "!");
    // The run goes on with fresh records, saved again.
    EXPECT_TRUE(PlayerProgress::I()->firstLaunch);
    EXPECT_TRUE(std::filesystem::exists(group));
}

TEST(HomeScenario, MenuFightMenuKeepsTheStoreInRegistrationOrderWithEveryRecord) {
    ProgressEnv env("2026-12-22T20:45:30");
    Launch(env, "", true);
    GiftCodes::I()->saveData.UsedGiftCode = {"GOODCODE"};
    SaveStore::I().Save(true, true);

    // The menu scene goes with its gift service; the battle's end saves the store meanwhile.
    sky::Destroy(GiftCodes::I()->node());
    env.engine->Step(1.0f / 30);
    ASSERT_FALSE(GiftCodes::IsInstanceValid());
    NoelGift::I().Init();
    // Reads the file anew at each call, so the checks see what was written and not what the store
    // holds in memory. SimpleEncrypt works in place and here turns the stored bytes back into what
    // DecodeGroup takes.
    auto stored = [&] {
        std::string bytes = TempHome::Slurp(env.home.data() + "/" + SaveStore::MANDATORY_SAVE_NAME);
        SaveStore::SimpleEncrypt(bytes);
        return *SaveStore::DecodeGroup(bytes);
    };
    // The gift service is gone, yet its entry must still be written beside noel_gift, with the
    // used code in it.
    ASSERT_EQ(stored().size(), 2u);
    EXPECT_EQ(stored()[0],
              (std::pair<std::string, std::string>{"gift_code", R"({"UsedGiftCode":["GOODCODE"]})"}));

    MenuSetup::Run(); // the menu again, with a new gift service
    // The new service never had the code set on it, so it must have come from the store.
    EXPECT_EQ(GiftCodes::I()->saveData.UsedGiftCode, std::vector<std::string>{"GOODCODE"});
    auto entries = stored();
    // Registering gift_code a second time must neither add a third entry nor move it behind
    // noel_gift.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].first, "gift_code");
    EXPECT_EQ(entries[1].first, "noel_gift");
}
