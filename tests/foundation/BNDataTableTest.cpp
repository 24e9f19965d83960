// Table searches: the key lookups other layers rely on, the equal-key runs, the binary-search
// complements and the argument failures with their messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/ConfigAI.h"
#include "foundation/ConfigBattleMap.h"
#include "foundation/ConfigFighter.h"

namespace {

// Rows keep the order of the given ids and nothing sorts them, so a test that searches by halves
// must pass ascending ids. The name records the row's position: the second row is "row1", whatever
// its id.
ConfigBattleMap Table(std::vector<int> ids) {
    ConfigBattleMap t;
    for (size_t i = 0; i < ids.size(); ++i)
        t.records.push_back({ids[i], "row" + std::to_string(i), ""});
    return t;
}

// Turns rows into their names, which tells apart rows that share an id and shows the order a
// search returned them in.
std::vector<std::string> Names(const std::vector<ConfigBattleMapRecord>& rs) {
    std::vector<std::string> out;
    for (const auto& r : rs)
        out.push_back(r.name);
    return out;
}

TEST(BNDataTable, GetRecordReturnsTheEarliestRowOfADuplicateKeyAndNullWhenAbsent) {
    // The ids are deliberately out of order, with 9 in rows 1 and 2, so the lookup has to find a
    // key without relying on sorting.
    ConfigBattleMap t = Table({5, 9, 9, 2});
    ASSERT_NE(t.GetRecord(9), nullptr);
    EXPECT_EQ(t.GetRecord(9)->name, "row1");
    EXPECT_EQ(t.GetRecord(4), nullptr);
    EXPECT_EQ(t.GetRecord("9"), nullptr); // a text never equals an integer key
    // An empty table gives a plain null here, while GetRecords on an empty table reports an error
    // (checked further down).
    EXPECT_EQ(ConfigBattleMap{}.GetRecord(1), nullptr);
}

TEST(BNDataTable, GetRecordsWalksTheEqualRunBackwardsThenForwards) {
    // The first probe of 11 rows lands on row 5, the last of the run 3..5.
    ConfigBattleMap t = Table({1, 2, 3, 7, 7, 7, 8, 9, 10, 11, 12});
    // From row 5 the walk first goes back over rows 4 and 3, then forward starting with row 5
    // itself. Callers therefore get the equal rows as 4, 3, 5, not in table order.
    auto r = t.GetRecords(7);
    ASSERT_TRUE(r.ok());
    ASSERT_TRUE(r.value().has_value());
    EXPECT_EQ(Names(*r.value()), (std::vector<std::string>{"row4", "row3", "row5"}));

    // The result has three outcomes: an error, success without a value when the key is missing,
    // and success with a list. Callers must test both layers before reading the rows.
    auto missing = t.GetRecords(4);
    ASSERT_TRUE(missing.ok());
    EXPECT_FALSE(missing.value().has_value()); // absent, not an empty list
}

TEST(BNDataTable, BinarySearchReturnsTheComplementOfTheInsertionPoint) {
    // A missing value yields ~i, which equals -i - 1, where i is the row it would be inserted at.
    // 35 belongs before row 3, giving ~3 = -4; 5 belongs at row 0, giving -1; 60 belongs after the
    // last row, giving ~5 = -6. The complement keeps even insertion at row 0 distinguishable from
    // a match there.
    ConfigBattleMap t = Table({10, 20, 30, 40, 50});
    struct Case {
        int value, expected;
    } cases[] = {{5, -1}, {60, -6}, {35, ~3}, {10, 0}, {50, 4}, {30, 2}};
    for (const auto& c : cases) {
        auto r = t.BinarySearch(0, t.Count(), c.value);
        ASSERT_TRUE(r.ok()) << c.value;
        EXPECT_EQ(r.value(), c.expected) << c.value;
    }
    // Inside a sub-range only.
    EXPECT_EQ(t.BinarySearch(1, 2, 10).value(), ~1);
    // The arguments are a start and a length, so this range holds rows 1 and 2 (20 and 30). The
    // answer counts from the start of the table, not of the range: 30 gives 2.
    EXPECT_EQ(t.BinarySearch(1, 2, 30).value(), 2);
}

TEST(BNDataTable, NormalSearchFindsTheFirstMatchInsideTheRange) {
    // Unsorted duplicates are fine here, because this search goes through the range row by row.
    ConfigBattleMap t = Table({4, 7, 4, 7});
    EXPECT_EQ(t.NormalSearch(0, 4, 7).value(), 1);
    EXPECT_EQ(t.NormalSearch(2, 2, 7).value(), 3);
    // The range holds only row 0, so the 7 in row 1 is out of reach. A miss is a plain -1 here,
    // not the complement of an insertion point.
    EXPECT_EQ(t.NormalSearch(0, 1, 7).value(), -1);
    // A range of length zero is valid and matches nothing, even though row 0 holds a 4.
    EXPECT_EQ(t.NormalSearch(0, 0, 4).value(), -1);
    EXPECT_EQ(t.NormalSearch(0, 4, 7.0).value(), -1); // other kinds simply never match
}

TEST(BNDataTable, SearchesReportBadArgumentsWithTheirMessages) {
    using K = TableError::Kind;
    ConfigBattleMap t = Table({1, 2, 3});
    ConfigBattleMap empty;
    // Each case breaks one argument rule. The empty table is rejected although index 0 and length
    // 0 would otherwise form a valid empty range. In the last case 2 + 2 = 4 exceeds the three
    // rows; the index and length are wrong only together, so no single parameter is named.
    struct Case {
        const char* name;
        const ConfigBattleMap* table;
        int index, length;
        K kind;
        const char* param;
        const char* message;
    } cases[] = {
        {"no records", &empty, 0, 0, K::ArgumentNull, "array", "Value cannot be null."},
        {"negative index", &t, -1, 1, K::ArgumentOutOfRange, "index",
         "index is less than the lower bound of array."},
        {"negative length", &t, 0, -1, K::ArgumentOutOfRange, "length", "Value has to be >= 0."},
        {"past the end", &t, 2, 2, K::Argument, "",
         "index and length do not specify a valid range in array."},
    };
    for (const auto& c : cases) {
        // Both searches must report the same error for the same bad arguments.
        for (bool binary : {true, false}) {
            auto r = binary ? c.table->BinarySearch(c.index, c.length, 1)
                            : c.table->NormalSearch(c.index, c.length, 1);
            ASSERT_FALSE(r.ok()) << c.name;
            EXPECT_EQ(r.error().kind, c.kind) << c.name;
            EXPECT_EQ(r.error().paramName, c.param) << c.name;
            EXPECT_EQ(r.error().message, c.message) << c.name;
        }
    }
    // GetRecords passes the search's failure on to its caller instead of turning it into an absent
    // result.
    auto viaGetRecords = empty.GetRecords(1);
    ASSERT_FALSE(viaGetRecords.ok());
    EXPECT_EQ(viaGetRecords.error().kind, K::ArgumentNull);
}

TEST(BNDataTable, ComparingAKeyWithAValueOfAnotherKindFailsTheBinarySearch) {
    ConfigBattleMap t = Table({1, 2, 3});
    // The text "2" is not converted to match the integer key 2. The general message goes in
    // message and the specific reason in cause, so both are checked.
    auto r = t.BinarySearch(0, 3, "2");
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().kind, TableError::Kind::InvalidOperation);
    EXPECT_EQ(r.error().message, "Comparing threw an exception.");
    EXPECT_EQ(r.error().cause, "Object must be of type Int32.");
}

TEST(BNDataTable, TheKeyFieldIsFoundByNameAndMustBeOrdered) {
    // The names run opposite to the ids, so a lookup that still used id as its key could not pass.
    // The key field follows primaryKeyName even when it is changed after the rows are filled.
    ConfigBattleMap t = Table({1, 2});
    t.records[0].name = "b";
    t.records[1].name = "a";
    t.primaryKeyName = "name";
    EXPECT_EQ(t.GetRecord("a")->id, 2);
    EXPECT_EQ(t.NormalSearch(0, 2, "b").value(), 0);

    t.primaryKeyName = "nope";
    auto r = t.BinarySearch(0, 2, 1);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().kind, TableError::Kind::Type);
    // Only the presence of the unknown field name is required, which leaves the rest of the
    // wording free.
    EXPECT_NE(r.error().message.find("nope"), std::string::npos);
    EXPECT_EQ(t.GetRecord(1), nullptr); // logged, not a crash
}

TEST(BNDataTable, ReadingATableNamesTheFileAndTheKeyOfABadField) {
    // Row numbers in the messages count from zero, so records[1] is the second row. In that case
    // the first row has no unlock_price and is not reported: a field may be absent, but a present
    // one must have the right kind. 3000000000 is a whole number but exceeds the 32-bit limit of
    // 2147483647.
    struct Case {
        const char* json;
        const char* expectedError; // empty = loads
    } cases[] = {
        {R"({"primaryKeyName":"name","records":[{"name":"A","unlock_price":-1,"price_type":"NOEL_GIFT"}]})",
         ""},
        {R"({"records":[{"name":"A"},{"name":"B","unlock_price":"12"}]})",
         "t.json: key \"records[1].unlock_price\": expected an integer, got \"12\""},
        {R"({"records":[{"name":"A","price_type":"GOLD"}]})",
         "t.json: key \"records[0].price_type\": expected a known value name, got \"GOLD\""},
        {R"({"records":[{"name":7}]})", "t.json: key \"records[0].name\": expected a string, got 7"},
        {R"({"records":[{"ai_level":3000000000}]})",
         "t.json: key \"records[0].ai_level\": expected an integer in range"},
        {R"({"primaryKeyName":"name"})", "t.json: key \"records\": missing"},
        {R"({"records":{}})", "t.json: key \"records\": expected an array"},
        {R"([1,2])", "t.json: expected an object"},
    };
    for (const auto& c : cases) {
        // A fresh table for each case keeps rows from an earlier load out of the size check.
        ConfigFighter t;
        auto err = t.ReadJson(nlohmann::json::parse(c.json), "t.json");
        if (std::string(c.expectedError).empty()) {
            EXPECT_FALSE(err) << c.json << ": " << err.value_or("");
            ASSERT_EQ(t.records.size(), 1u);
            EXPECT_EQ(t.records[0].price_type, CurrencyType::NOEL_GIFT);
            EXPECT_EQ(t.records[0].unlock_price, -1);
        } else {
            ASSERT_TRUE(err) << c.json;
            // rfind with position 0 matches only at the start, so this is a prefix test and the
            // message may continue with further detail.
            EXPECT_EQ(err->rfind(c.expectedError, 0), 0u) << *err;
        }
    }
}

TEST(ConfigFighterRecord, GetLevelDataSplitsAtEveryCommaKeepingEmptyPieces) {
    // The number of pieces is the number of commas plus one: "x," ends with an empty piece, and an
    // empty text gives one empty piece, not an empty list. Spaces are kept.
    struct Case {
        const char* levelData;
        std::vector<std::string> pieces;
    } cases[] = {
        {"Kai_0,Kai_1,,Kai_2", {"Kai_0", "Kai_1", "", "Kai_2"}},
        {"Solo", {"Solo"}},
        {"a, b", {"a", " b"}},
        {"", {""}},
        {"x,", {"x", ""}},
    };
    for (const auto& c : cases) {
        ConfigFighterRecord r;
        r.level_data = c.levelData;
        EXPECT_EQ(r.GetLevelData(), c.pieces) << c.levelData;
    }
}

TEST(ConfigAI, GetAiLevelListsTheProfilesOfOneDifficultyInTableOrder) {
    ConfigAI t;
    // The two profiles of difficulty 1 have another one between them, so the result has to be
    // gathered from the whole table, not from one adjacent run.
    for (auto [id, diff] : {std::pair{10, 1}, {11, 0}, {12, 1}, {13, 2}}) {
        ConfigAIRecord r;
        r.id = id;
        r.diffcult = diff;
        t.records.push_back(r);
    }
    auto medium = t.GetAiLevel(1);
    ASSERT_EQ(medium.size(), 2u);
    EXPECT_EQ(medium[0].id, 10);
    EXPECT_EQ(medium[1].id, 12);
    // A difficulty without profiles gives an empty list, which code drawing from it has to handle.
    EXPECT_TRUE(t.GetAiLevel(3).empty());
}

} // namespace
