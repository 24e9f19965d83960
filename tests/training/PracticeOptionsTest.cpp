// The training room's options as the command line, scripts and the preference store give them.
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "boot/BootOptions.h"
#include "training/PracticeOptions.h"

// Checks that practice options survive each way they are given: single key and value pairs, JSON,
// and the text of a battle request. Apply reports a refusal through its returned error text, which
// is empty on success. The request keeps its options as plain pairs, and a bad value already fails
// its parsing.
TEST(PracticeOptions, EveryKeyReadsItsValuesAndRefusesOthers) {
    struct Case {
        const char* key;
        const char* value;
        bool ok;
    };
    const Case cases[] = {
        {"practice", "blockAfterFirst", true},
        {"practice", "playback", true},
        {"practice", "sleep", false},
        {"dummyLevel", "HELL", true},
        {"dummyLevel", "2", true},
        {"dummyLevel", "7", false},
        {"energy", "refill", true},
        {"energy", "max", false},
        {"refill", "0", true},
        {"hitboxes", "on", true},
        {"hitboxes", "yes", false},
        {"speed", "1/4", true},
        {"speed", "2", true},
        {"speed", "1/3", false},
        {"colour", "red", false},
    };
    for (const Case& c : cases) {
        PracticeOptions o;
        // Copied before Apply, so a refused value that was partly stored would show up as a
        // difference.
        PracticeOptions before = o;
        std::string err = o.Apply(c.key, c.value);
        EXPECT_EQ(err.empty(), c.ok) << c.key << "=" << c.value << ": " << err;
        if (!c.ok) {
            EXPECT_EQ(o, before) << "a refused value changes nothing";
        }
    }
}

TEST(PracticeOptions, JsonRoundTripsAndADamagedCopyKeepsTheDefaults) {
    PracticeOptions o;
    o.Apply("practice", "counter");
    o.Apply("speed", "1/2");
    o.Apply("inputs", "0");
    PracticeOptions back;
    back.FromJson(o.ToJson());
    EXPECT_EQ(back, o);
    PracticeOptions damaged;
    // Each key is judged alone: a number for practice and an unknown energy word leave those two
    // at their defaults, while the valid hitboxes value is still taken.
    damaged.FromJson({{"practice", 12}, {"energy", "lots"}, {"hitboxes", true}});
    EXPECT_EQ(damaged.dummy, DummyMode::Stand);
    EXPECT_EQ(damaged.energy, EnergyMode::Normal);
    EXPECT_TRUE(damaged.hitboxes);
    PracticeOptions none;
    none.FromJson("not an object");
    EXPECT_EQ(none, PracticeOptions{});
}

TEST(PracticeOptions, ABattleRequestCarriesThemAndWritesThemBack) {
    auto r = BattleRequest::Parse("mode=TRANING,practice=block,hitboxes=1");
    ASSERT_TRUE(r.ok()) << r.error();
    // Only practice and hitboxes are collected here; mode is not one of the pairs.
    ASSERT_EQ(r.value().practice.size(), 2u);
    EXPECT_EQ(r.value().practice[0], (std::pair<std::string, std::string>{"practice", "block"}));
    auto again = BattleRequest::Parse(r.value().ToString());
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.value(), r.value());
    auto bad = BattleRequest::Parse("mode=TRANING,practice=sleep");
    ASSERT_FALSE(bad.ok());
    // The error must quote both the key and the refused value.
    EXPECT_NE(bad.error().find("practice=\"sleep\""), std::string::npos) << bad.error();
}
