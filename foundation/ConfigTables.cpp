#include "foundation/ConfigTables.h"
#include "foundation/ConfigAI.h"
#include "foundation/ConfigBattleMap.h"
#include "foundation/ConfigDailyMission.h"
#include "foundation/ConfigFighter.h"
#include "foundation/ConfigGameMode.h"

#include "foundation/CharacterInfo.h"
#include "foundation/DataErrors.h"
#include "platform/Assets.h"

SKY_REGISTER_COMPONENT_AS(ConfigTables, "ConfigDataManager");

namespace {

// Loads one table into its slot; a missing or broken table leaves the slot empty and is reported
// once, naming the file (the loader then waits on the empty slot, so start-up stops there).
template <class T> void LoadInto(std::shared_ptr<T>& slot, const char* assetPath) {
    auto loaded = T::template LoadAs<T>(assetPath);
    if (loaded.ok()) {
        slot = loaded.value();
    } else {
        slot.reset();
        DataErrors::I().Report(loaded.error());
    }
}

std::string FileOf(const char* assetPath) {
    return sky::Assets::PathFor(assetPath, ".json");
}

template <class T> bool KeyIsValid(const T& table, const char* assetPath) {
    if (auto bad = table.CheckKey()) {
        DataErrors::I().Report(FileOf(assetPath) + ": key \"primaryKeyName\": " + *bad);
        return false;
    }
    return true;
}

} // namespace

bool ConfigTables::CheckRequirements() {
    bool ok = true;
    ok &= KeyIsValid(*configBattleMap, "DataTable/ConfigBattleMap");
    ok &= KeyIsValid(*configFighter, "DataTable/ConfigFighter");
    ok &= KeyIsValid(*configAI, "DataTable/ConfigAI");
    ok &= KeyIsValid(*configGameMode, "DataTable/ConfigGameMode");
    ok &= KeyIsValid(*configDailyMission, "DataTable/ConfigDailyMission");
    if (!ok) return false;
    // A fight needs two fighters to pick from and a stage to stand on.
    if (configFighter->records.empty()) {
        DataErrors::I().Report(FileOf("DataTable/ConfigFighter") + ": key \"records\": no fighter");
        return false;
    }
    if (configBattleMap->records.empty()) {
        DataErrors::I().Report(FileOf("DataTable/ConfigBattleMap") + ": key \"records\": no stage");
        return false;
    }
    // The opponent picks among the profiles of the match's difficulty: none would be no opponent.
    if (configAI->primaryKeyName != "id") {
        DataErrors::I().Report(FileOf("DataTable/ConfigAI") +
                               ": key \"primaryKeyName\": expected \"id\", got \"" +
                               configAI->primaryKeyName + "\"");
        return false;
    }
    for (int d = 0; d < 4; ++d)
        if (configAI->GetAiLevel(d).empty()) {
            DataErrors::I().Report(FileOf("DataTable/ConfigAI") +
                                   ": key \"records\": no AI profile with \"diffcult\" " + std::to_string(d));
            return false;
        }
    // One record per (mode, difficulty), found by its id.
    for (int d = 0; d < 4; ++d)
        for (int m = 0; m < 4; ++m) {
            int id = ConfigGameModeRecord::KeyOf(static_cast<GameMode>(m), static_cast<GameDifficulty>(d));
            int found = 0;
            for (const auto& r : configGameMode->records)
                found += r.id == id;
            if (found != 1) {
                DataErrors::I().Report(FileOf("DataTable/ConfigGameMode") + ": key \"records\": " +
                                       (found ? "more than one record" : "no record") + " with \"id\" " +
                                       std::to_string(id) + " (mode " + std::to_string(m) + ", difficulty " +
                                       std::to_string(d) + ")");
                return false;
            }
        }
    // Every fighter's stat assets are read now, so a broken one stops the start, not a match.
    for (size_t i = 0; i < configFighter->records.size(); ++i) {
        const auto& rec = configFighter->records[i];
        std::string where =
            FileOf("DataTable/ConfigFighter") + ": key \"records[" + std::to_string(i) + "].level_data\"";
        if (rec.level_data.empty()) {
            DataErrors::I().Report(where + ": names no stat asset");
            return false;
        }
        for (const std::string& name : rec.GetLevelData()) {
            if (name.empty() || !sky::Assets::Exists("CharacterInfo/" + name)) {
                DataErrors::I().Report(where + ": no stat asset \"" + name + "\" (" +
                                       sky::Assets::PathFor("CharacterInfo/" + name, ".json") + ")");
                return false;
            }
            auto info = LoadCharacterInfo(name);
            if (!info.ok()) {
                DataErrors::I().Report(info.error());
                return false;
            }
        }
    }
    return true;
}

void ConfigTables::Init(std::function<void()> callBack) {
    StartRoutine("ProgressLoadConfig", ProgressLoadConfig(std::move(callBack)));
}

sky::Routine ConfigTables::ProgressLoadConfig(std::function<void()> callBack) {
    // Each slot is tested again every frame but never reloaded: a broken table halts start-up
    // where it is, and the error already names the file.
    LoadInto(configBattleMap, "DataTable/ConfigBattleMap");
    while (!configBattleMap)
        co_await sky::NextFrame{};
    LoadInto(configFighter, "DataTable/ConfigFighter");
    while (!configFighter)
        co_await sky::NextFrame{};
    LoadInto(configAI, "DataTable/ConfigAI");
    while (!configAI)
        co_await sky::NextFrame{};
    LoadInto(configGameMode, "DataTable/ConfigGameMode");
    while (!configGameMode)
        co_await sky::NextFrame{};
    LoadInto(configDailyMission, "DataTable/ConfigDailyMission");
    while (!configDailyMission)
        co_await sky::NextFrame{};
    // The tables are all there; what the game needs of them is checked before anything uses them.
    if (!CheckRequirements())
        for (;;)
            co_await sky::NextFrame{};
    if (callBack) callBack();
    co_await sky::NextFrame{};
}

void ConfigTables::Unload() {
    configBattleMap.reset();
    configFighter.reset();
    configAI.reset();
    configGameMode.reset();
    configDailyMission.reset();
}
