// Reading stat assets: a good asset loads whole; a broken one is refused with the file and key named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fighter/StateIDJson.h"
#include "foundation/CharacterInfo.h"
#include "foundation/EnumName.h"
#include "foundation/HitDataJson.h"
#include "platform/Assets.h"
#include "tests/TempHome.h"

namespace {
// Parses the file anew on every call, so a caller may alter its copy freely. If the file can't be
// opened, the parse throws and the calling test fails.
nlohmann::json Fixture() {
    std::ifstream in(std::string(SKYCLASH_TEST_FIXTURES) + "/fighter/CharacterInfo/Hero_0.json");
    return nlohmann::json::parse(in);
}
} // namespace

TEST(CharacterInfo, AGoodAssetLoadsEveryRecord) {
    auto r = ParseCharacterInfo(Fixture(), "CharacterInfo/Hero_0.json");
    // Stops the test here on a failed parse, because the next line reads the value.
    ASSERT_TRUE(r.ok()) << r.error();
    const CharacterInfo& c = r.value();
    EXPECT_EQ(c.maxHP, 1000);
    EXPECT_EQ(c.moveSpd, sky::Vec2(200, 100));
    EXPECT_EQ(c.atkData.size(), 4u);
    EXPECT_EQ(c.hitDataList.at(3).hitType, HitType::Hard);
    EXPECT_EQ(c.ultimateMoveData.projectile.isAutoDestroy, false);
    EXPECT_EQ(c.soundData.front().ClipPath(), "Audio/Sfx/TELEPORT");
    EXPECT_FALSE(c.hitDataList.front().hasHitFx());
    // Written back with the same keys, it reads the same.
    nlohmann::json again = c;
    // The second parse has to accept what the conversion to JSON wrote, so a required key left out
    // there fails here. Beyond that, only the number of hit records is compared.
    auto r2 = ParseCharacterInfo(again, "again");
    ASSERT_TRUE(r2.ok()) << r2.error();
    EXPECT_EQ(r2.value().hitDataList.size(), c.hitDataList.size());
}

TEST(CharacterInfo, ABrokenAssetIsRefusedNamingFileAndKey) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table can't capture anything.
        void (*spoil)(nlohmann::json&);
        // Text to find in the error, quotes included: 'atkData' with its closing quote would not
        // match a message naming 'atkData[2].endTime'.
        const char* key;
    };
    const Case cases[] = {
        {"missing field", [](nlohmann::json& j) { j.erase("maxKI"); }, "'maxKI'"},
        {"wrong type", [](nlohmann::json& j) { j["atkData"][2]["endTime"] = "late"; },
         "'atkData[2].endTime'"},
        {"unknown value name", [](nlohmann::json& j) { j["hitDataList"][1]["hitType"] = "Soft"; },
         "'hitDataList[1].hitType'"},
        {"enum as number", [](nlohmann::json& j) { j["soundData"][0]["soundIndex"] = 1; },
         "'soundData[0].soundIndex'"},
        {"short combo", [](nlohmann::json& j) { j["atkData"].erase(3); }, "'atkData'"},
        {"bad colour", [](nlohmann::json& j) { j["kiColor"] = 5; }, "'kiColor'"},
        {"not an object", [](nlohmann::json& j) { j = nlohmann::json::array(); }, "(root)"},
    };
    for (const Case& c : cases) {
        // Each case spoils a fresh copy; otherwise the damage would add up and an earlier fault
        // could be the one reported.
        nlohmann::json j = Fixture();
        c.spoil(j);
        auto r = ParseCharacterInfo(j, "CharacterInfo/Bad.json");
        ASSERT_FALSE(r.ok()) << c.what;
        EXPECT_NE(r.error().find("CharacterInfo/Bad.json"), std::string::npos) << c.what;
        EXPECT_NE(r.error().find(c.key), std::string::npos) << c.what << ": " << r.error();
    }
}

TEST(CharacterInfo, EnumNamesRoundTripAndUnknownNamesAreRejected) {
    HitDataIndexName i{};
    EXPECT_TRUE(EnumFromName("ULTIMATE_MOVE_LOSE", i));
    EXPECT_EQ(i, HitDataIndexName::ULTIMATE_MOVE_LOSE);
    EXPECT_EQ(EnumName(StateID::HitHardStateID), "HitHardStateID");
    EXPECT_FALSE(EnumFromName("BOGUS", i));
    // The failed lookup must leave its output alone: i still holds the value from the successful
    // lookup above.
    EXPECT_EQ(i, HitDataIndexName::ULTIMATE_MOVE_LOSE);
}

// Start-up and every match load stat assets: each file is read once, until the asset cache is
// cleared (a new engine, another data folder); a file that does not read stays an error.
TEST(CharacterInfo, AStatAssetIsReadAgainOnlyAfterTheAssetCacheIsCleared) {
    namespace fs = std::filesystem;
    // The asset root is shared by the whole process, so it is kept here and put back at the end.
    const std::string root = sky::Assets::Root();
    TempDir temp{"stats"};
    const fs::path& dir = temp.path();
    fs::create_directories(dir / "CharacterInfo");
    auto write = [&](int maxHP) {
        nlohmann::json j = Fixture();
        j["maxHP"] = maxHP;
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the next load.
        std::ofstream(dir / "CharacterInfo" / "Hero_0.json") << j.dump();
    };
    write(1000);
    sky::Assets::SetRoot(dir.string());
    auto hp = [] {
        auto r = LoadCharacterInfo("Hero_0");
        // No fixture uses -1 as maxHP, so a failed load shows up as a mismatch.
        return r.ok() ? r.value().maxHP : -1;
    };
    EXPECT_EQ(hp(), 1000);
    write(2000);
    // The disk now says 2000; still getting 1000 shows that the file was not read again.
    EXPECT_EQ(hp(), 1000);
    sky::Assets::ClearCache();
    EXPECT_EQ(hp(), 2000);
    fs::remove(dir / "CharacterInfo" / "Hero_0.json");
    // Without this the cached 2000 would hide that the file is gone.
    sky::Assets::ClearCache();
    auto gone = LoadCharacterInfo("Hero_0");
    ASSERT_FALSE(gone.ok());
    EXPECT_NE(gone.error().find("missing asset 'CharacterInfo/Hero_0'"), std::string::npos) << gone.error();
    sky::Assets::SetRoot(root);
    fs::remove_all(dir);
}
