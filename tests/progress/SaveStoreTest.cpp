// The save store: group files with their "_" backups, scrambled with the device identifier.
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Device.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "progress/SaveStore.h"
#include "tests/TempHome.h"
#include "tests/platform/HeldWriter.h"

namespace {

// A participant holding one text member.
class Note : public ISaveData {
public:
    explicit Note(std::string name) : name_(std::move(name)) {}
    std::string text;
    std::string received = "<none>";
    nlohmann::ordered_json GetData() override { return {{"text", text}}; }
    void SetData(const std::string& data) override { received = data; }
    void RegisterSaveData() override { SaveStore::I().Register(name_, this, true); }

private:
    std::string name_;
};

class SaveStoreTest : public ::testing::Test {
protected:
    TempHome home;
    Note gift{"gift_code"}, noel{"noel_gift"};
    SaveStore& store = SaveStore::I();
    std::string current = std::string(SaveStore::MANDATORY_SAVE_NAME);
    std::string backup = "_" + current;

    void SetUp() override {
        store.mandatoryGroup.clear();
        store.optionalGroup.clear();
        gift.RegisterSaveData();
        noel.RegisterSaveData();
    }
    void TearDown() override {
        store.mandatoryGroup.clear();
        store.optionalGroup.clear();
    }
    std::string Plain(const std::string& name) {
        std::string bytes = TempHome::Slurp(home.data() + "/" + name);
        SaveStore::SimpleEncrypt(bytes);
        return bytes;
    }
};

} // namespace

TEST_F(SaveStoreTest, WritesBothParticipantsInRegistrationOrderScrambledWithTheDeviceId) {
    gift.text = "a";
    noel.text = "b";
    store.Save(true, true);
    EXPECT_EQ(Plain(current),
              R"({"_keys":["gift_code","noel_gift"],"_values":["{\"text\":\"a\"}","{\"text\":\"b\"}"]})");
    // The bytes on disk are not the plain text; the optional group has no participants and no file.
    EXPECT_NE(TempHome::Slurp(home.data() + "/" + current), Plain(current));
    EXPECT_EQ(sky::Device::UniqueIdentifier().size(), 32u);
    EXPECT_FALSE(sky::Files::Exists(SaveStore::OPTIONAL_SAVE_NAME));

    // Registering a name again replaces the participant in place.
    Note other("gift_code");
    other.text = "c";
    other.RegisterSaveData();
    store.Save(true, false);
    EXPECT_EQ(Plain(current),
              R"({"_keys":["gift_code","noel_gift"],"_values":["{\"text\":\"c\"}","{\"text\":\"b\"}"]})");
}

TEST_F(SaveStoreTest, KeepsThePreviousContentInTheBackupAndFallsBackToIt) {
    gift.text = "old";
    store.Save(true, false);
    sky::Files::AwaitAllWrites(); // on disk before the next save (else the two are written as one)
    gift.text = "new";
    store.Save(true, false);
    EXPECT_NE(Plain(current).find("new"), std::string::npos);
    EXPECT_NE(Plain(backup).find("old"), std::string::npos);

    store.Load(true, false);
    EXPECT_EQ(gift.received, R"({"text":"new"})");
    std::filesystem::remove(home.data() + "/" + current);
    store.Load(true, false);
    EXPECT_EQ(gift.received, R"({"text":"old"})");

    // With no current file, a save writes one and leaves the backup as it was.
    gift.text = "newer";
    store.Save(true, false);
    EXPECT_NE(Plain(backup).find("old"), std::string::npos);
}

TEST_F(SaveStoreTest, ParticipantsWithoutAStoredEntryReceiveTheEmptyText) {
    store.Load(true, true); // no files at all
    EXPECT_EQ(gift.received, "");
    EXPECT_EQ(noel.received, "");

    gift.text = "kept";
    store.Save(true, false);
    Note late("late_comer");
    late.RegisterSaveData();
    store.Load(true, false);
    EXPECT_EQ(late.received, "");
    EXPECT_EQ(gift.received, R"({"text":"kept"})");
}

TEST_F(SaveStoreTest, AParticipantThatGoesAwayKeepsItsPlaceAndItsRecord) {
    gift.text = "codes";
    noel.text = "day";
    store.Save(true, false);
    const std::string both =
        R"({"_keys":["gift_code","noel_gift"],"_values":["{\"text\":\"codes\"}","{\"text\":\"day\"}"]})";

    // The gift service closes with the menu; a save meanwhile still writes its record.
    store.Unregister(&gift);
    noel.text = "day";
    store.Save(true, false);
    EXPECT_EQ(Plain(current), both);

    // The next menu's service registers after the seasonal gift and still comes first.
    Note again("gift_code");
    noel.RegisterSaveData();
    again.RegisterSaveData();
    store.Load(true, false);
    EXPECT_EQ(again.received, R"({"text":"codes"})");
    again.text = "codes";
    store.Save(true, false);
    EXPECT_EQ(Plain(current), both);
}

TEST_F(SaveStoreTest, EntriesThatNobodyRegisteredAreKeptOnSave) {
    TempHome::Put(home.data() + "/" + current, [] {
        std::string plain = SaveStore::EncodeGroup({{"noel_gift", "{}"}, {"from_later", "{\"x\":1}"}});
        SaveStore::SimpleEncrypt(plain);
        return plain;
    }());
    store.Load(true, false);
    gift.text = "a";
    noel.text = "b";
    store.Save(true, false);
    EXPECT_EQ(Plain(current), R"({"_keys":["gift_code","noel_gift","from_later"],)"
                              R"("_values":["{\"text\":\"a\"}","{\"text\":\"b\"}","{\"x\":1}"]})");
}

TEST_F(SaveStoreTest, ASaveThatCannotBeWrittenSaysSo) {
    EXPECT_TRUE(store.Save(false, true)); // the optional group has nobody: nothing to write
    TempHome::Put(home.data() + "/" + current + "/blocker", "x");
    TempHome::Put(home.data() + "/" + backup + "/blocker", "x");
    // The write happens in the background: the failure reaches Flush, the next save, and a save
    // that waits for the disk.
    store.Save(true, false);
    EXPECT_FALSE(sky::Files::Flush());
    EXPECT_FALSE(store.Save(true, false));
    EXPECT_FALSE(store.SaveAndWait(true, false));
}

TEST_F(SaveStoreTest, AFileThatDoesNotReadBackIsKeptAsideAndTheBackupIsUsed) {
    gift.text = "good";
    store.Save(true, false);
    sky::Files::AwaitAllWrites();
    gift.text = "newest";
    store.Save(true, false);
    const std::string garbage = "\x01\x02 not a store file";
    TempHome::Put(home.data() + "/" + current, garbage);

    store.Load(true, false);
    EXPECT_EQ(gift.received, R"({"text":"good"})");
    auto aside = TempHome::FilesStartingWith(home.data(), current + ".corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(TempHome::Slurp(aside[0]), garbage);

    // The next save does not rotate anything over the good backup.
    store.Save(true, false);
    EXPECT_NE(Plain(backup).find("good"), std::string::npos);

    // Both damaged: everyone starts fresh, and both old files are still on disk.
    TempHome::Put(home.data() + "/" + current, garbage);
    TempHome::Put(home.data() + "/" + backup, garbage);
    store.Load(true, false);
    EXPECT_EQ(gift.received, "");
    EXPECT_EQ(TempHome::FilesStartingWith(home.data(), current + ".corrupt-").size(), 2u);
    EXPECT_EQ(TempHome::FilesStartingWith(home.data(), backup + ".corrupt-").size(), 1u);
}

TEST(SaveStoreFormat, ScramblingTwiceGivesBackTheBytesAndAnEmptyKeyChangesNothing) {
    std::string bytes("\x00\xff plain text \x7f", 15), copy = bytes;
    SaveStore::SimpleEncrypt(bytes, "0123abcd");
    EXPECT_NE(bytes, copy);
    SaveStore::SimpleEncrypt(bytes, "0123abcd");
    EXPECT_EQ(bytes, copy);
    SaveStore::SimpleEncrypt(bytes, "");
    EXPECT_EQ(bytes, copy);
}

TEST(SaveStoreFormat, DecodesOnlyMatchingListsOfTexts) {
    EXPECT_EQ(SaveStore::DecodeGroup("{}")->size(), 0u);
    auto ok = SaveStore::DecodeGroup(R"({"_keys":["a","b"],"_values":["1",""]})");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->at(1), (std::pair<std::string, std::string>{"b", ""}));
    for (const char* bad : {"", "[]", R"({"_keys":["a"]})", R"({"_keys":["a"],"_values":[]})",
                            R"({"_keys":["a"],"_values":[1]})", R"({"_keys":"a","_values":"b"})"})
        EXPECT_FALSE(SaveStore::DecodeGroup(bad)) << bad;
}

// The store's own reads wait for its writes, and the "save" event comes once the file is on disk,
// on the thread that runs the frames.
TEST_F(SaveStoreTest, ALoadRightAfterASaveSeesItAndTheSaveEventWaitsForTheDisk) {
    std::vector<std::string> saved;
    int listener =
        sky::Events::AddListener("save", [&](const nlohmann::json& e) { saved.push_back(e["key"]); });
    {
        HeldWriter held;
        gift.text = "fresh";
        ASSERT_TRUE(store.Save(true, false));
        ASSERT_TRUE(held.WaitUntilHeld());
        sky::Files::CollectFinishedWrites();
        EXPECT_TRUE(saved.empty());
        held.ReleaseSoon();
        store.Load(true, false);
        EXPECT_EQ(gift.received, R"({"text":"fresh"})");
    }
    sky::Files::CollectFinishedWrites();
    EXPECT_EQ(saved, std::vector<std::string>{current});
    sky::Events::RemoveListener(listener);
}
