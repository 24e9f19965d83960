// Loads the five configuration tables once at boot and keeps them for the whole run.
#pragma once
#include <functional>
#include <memory>

#include "foundation/SingletonMono.h"

// The tables; a unit that reads one includes its header.
class ConfigAI;
class ConfigBattleMap;
class ConfigDailyMission;
class ConfigFighter;
class ConfigGameMode;

class ConfigTables : public SingletonMono<ConfigTables> {
public:
    // Empty until loaded.
    static inline std::shared_ptr<ConfigBattleMap> configBattleMap;
    static inline std::shared_ptr<ConfigFighter> configFighter;
    static inline std::shared_ptr<ConfigAI> configAI;
    static inline std::shared_ptr<ConfigGameMode> configGameMode;
    static inline std::shared_ptr<ConfigDailyMission> configDailyMission;

    // Starts ProgressLoadConfig; when every table is present, callBack runs within this call.
    void Init(std::function<void()> callBack);
    sky::Routine ProgressLoadConfig(std::function<void()> callBack);

    // What the game needs of the loaded tables: a valid key in each, an AI profile for every
    // difficulty, one mode record per mode and difficulty, and every fighter's stat assets present
    // and readable. Each failure is reported once as a data error naming the file and the key.
    static bool CheckRequirements();

    // Forgets the loaded tables (a new engine run in the same process, tests).
    static void Unload();
};
