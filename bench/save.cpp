// What a save costs the frame thread: the preferences (with a player record in them) and a save
// store group, as the game saves them after a fight. BM_SaveOnFrameThread is what a frame pays
// now (the bytes are serialised and handed to the background writer); BM_SaveWaitingForDisk also
// waits until both files are on disk (written, fsynced, renamed, folder fsynced), which is what a
// frame paid when saves were written on the frame thread. The disk's fsync time varies with its
// load: run both on the same disk, one after the other.
#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "progress/GameSaveData.h"
#include "progress/SaveStore.h"

namespace {

class Record : public ISaveData {
public:
    nlohmann::ordered_json GetData() override {
        nlohmann::ordered_json codes = nlohmann::ordered_json::array();
        for (int i = 0; i < 20; ++i)
            codes.push_back("GIFT-CODE-" + std::to_string(i));
        return {{"UsedGiftCode", codes}, {"round", ++round}};
    }
    void SetData(const std::string&) override {}
    void RegisterSaveData() override { SaveStore::I().Register("gift_code", this, true); }
    int round = 0;
};

struct SaveHome {
    SaveHome() {
        sky::Log::SetConsole(false);
        dir = (std::filesystem::temp_directory_path() / "skyclash-bench-save").string();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        sky::EngineConfig cfg;
        cfg.homeDir = dir;
        engine = std::make_unique<sky::Engine>(cfg);
        sky::Prefs::Open(dir + "/prefs.json");
        GameSaveData player;
        player.vesk = 12345;
        player.diamond = 678;
        for (int i = 0; i < 30; ++i)
            player.unlockCharacter.push_back("FIGHTER " + std::to_string(i));
        sky::Prefs::SetString("SAVE_GAME_DATA", player.ToText());
        SaveStore::I().mandatoryGroup.clear();
        record.RegisterSaveData();
    }
    ~SaveHome() {
        sky::Files::Flush();
        SaveStore::I().mandatoryGroup.clear();
        sky::Prefs::Close();
        engine.reset();
        std::filesystem::remove_all(dir);
    }
    void Save() {
        sky::Prefs::SetInt("round", record.round);
        sky::Prefs::Save();
        SaveStore::I().Save(true, false);
    }
    std::string dir;
    std::unique_ptr<sky::Engine> engine;
    Record record;
};

// The argument is extra milliseconds each fsync of a background write takes (0: the disk as it is;
// 20: a disk busy with something else, made so by the writer's test hook).
void SlowDisk(benchmark::State& state) {
    int ms = int(state.range(0));
    sky::Files::SetBeforeSyncHook(
        ms ? std::function<void()>([ms] { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); })
           : std::function<void()>());
}

void BM_SaveOnFrameThread(benchmark::State& state) {
    SaveHome home;
    SlowDisk(state);
    for (auto _ : state) {
        home.Save();
        // Each save finds the writer idle, as one save a frame or less would.
        state.PauseTiming();
        sky::Files::Flush();
        state.ResumeTiming();
    }
    sky::Files::SetBeforeSyncHook({});
}
BENCHMARK(BM_SaveOnFrameThread)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SaveOnFrameThread)->Arg(20)->Iterations(40)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SaveWaitingForDisk(benchmark::State& state) {
    SaveHome home;
    SlowDisk(state);
    for (auto _ : state) {
        home.Save();
        sky::Files::Flush();
    }
    sky::Files::SetBeforeSyncHook({});
}
BENCHMARK(BM_SaveWaitingForDisk)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SaveWaitingForDisk)->Arg(20)->Iterations(40)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
