#include "foundation/ConfigDataManager.h"

#include "foundation/DataErrors.h"
#include "platform/Assets.h"

SKY_REGISTER_COMPONENT(ConfigDataManager);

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

} // namespace

void ConfigDataManager::Init(std::function<void()> callBack) {
    StartRoutine("ProgressLoadConfig", ProgressLoadConfig(std::move(callBack)));
}

sky::Routine ConfigDataManager::ProgressLoadConfig(std::function<void()> callBack) {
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
    if (callBack) callBack();
    co_await sky::NextFrame{};
}

void ConfigDataManager::Unload() {
    configBattleMap.reset();
    configFighter.reset();
    configAI.reset();
    configGameMode.reset();
    configDailyMission.reset();
}
