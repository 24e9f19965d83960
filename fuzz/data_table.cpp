// Fuzzes the configuration-table reader and the searches over whatever it accepts: any input is
// either a table or an error message, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/ConfigAI.h"
#include "foundation/ConfigDailyMission.h"
#include "foundation/ConfigFighter.h"
#include "foundation/ConfigGameMode.h"
#include "platform/Json.h"

template <class T> static void Exercise(const sky::Json& doc) {
    T table;
    if (table.ReadJson(doc, "fuzz.json")) return;
    for (const TableKey& key : {TableKey(0), TableKey(3), TableKey("A"), TableKey(1.5)}) {
        (void)table.GetRecord(key);
        (void)table.GetRecords(key);
        (void)table.BinarySearch(0, table.Count(), key);
        (void)table.NormalSearch(0, table.Count(), key);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto doc = sky::ParseJson(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
    if (!doc.ok()) return 0;
    Exercise<ConfigFighter>(doc.value());
    Exercise<ConfigAI>(doc.value());
    Exercise<ConfigGameMode>(doc.value());
    Exercise<ConfigDailyMission>(doc.value());
    ConfigFighter f;
    if (!f.ReadJson(doc.value(), "fuzz.json"))
        for (const auto& r : f.records)
            (void)r.GetLevelData();
    return 0;
}
