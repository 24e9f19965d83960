// A headless engine for screen tests: a temporary home (preferences), the game's data folder or
// a temporary one for hand-made templates, a log catcher, a frame driver that runs a step inside
// a frame, and small configuration tables.
#pragma once
#include <gtest/gtest.h>

#include <iostream>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "foundation/ConfigBattleMap.h"
#include "foundation/ConfigFighter.h"
#include "foundation/ConfigGameMode.h"
#include "foundation/ConfigTables.h"
#include "platform/Ads.h"
#include "platform/Assets.h"
#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/Events.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/UI.h"
#include "progress/PlayerProgress.h"
#include "tests/TempHome.h"

namespace screenstest {

// Runs queued actions from inside a frame's Update, as a button press would.
class FrameDriver : public sky::Component {
public:
    std::vector<std::function<void()>> queue;
    void Update() override {
        auto now = std::move(queue);
        queue.clear();
        for (auto& f : now)
            f();
    }
};

class ScreensTest : public ::testing::Test {
protected:
    // useGameData: templates come from the game's data folder; else from a temporary folder.
    void Start(bool useGameData, bool withRenderer = false) {
        temp_.emplace("screens");
        tmp = temp_->path();
        std::filesystem::create_directories(tmp / "data");
        sky::Log::SetConsole(false);
        sinkId = sky::Log::AddSink([this](sky::LogLevel l, const std::string& m) {
            if (l != sky::LogLevel::Info) logged.push_back(m);
        });
        eventId = sky::Events::AddListener([this](const nlohmann::json& e) { events.push_back(e); });
        sky::Prefs::Open((tmp / "prefs.json").string());
        // A returning player: the menu stays the menu (the guided first fight has its own tests).
        sky::Prefs::SetInt("GuidedFightDone", 1);
        sky::Ads::Reset();
        sky::EngineConfig cfg;
        cfg.dataDir = useGameData ? std::string(SKYCLASH_DEFAULT_DATA_DIR) : (tmp / "data").string();
        cfg.homeDir = tmp.string();
        engine = std::make_unique<sky::Engine>(cfg, withRenderer ? sky::CreateHeadlessBackend() : nullptr);
        driver = engine->CreateNode("Driver")->AddComponent<FrameDriver>();
    }
    void TearDown() override {
        if (HasFailure())
            for (auto& m : logged)
                std::cerr << "LOG: " << m << "\n";
        engine.reset();
        ConfigTables::Unload();
        sky::Ads::Reset();
        sky::Prefs::Close();
        sky::Events::RemoveListener(eventId);
        sky::Log::RemoveSink(sinkId);
        sky::Log::SetConsole(true);
        temp_.reset();
    }
    void Write(const std::string& assetPath, const std::string& text) {
        auto p = tmp / "data" / (assetPath + ".json");
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine->Step(1.0f / 30);
    }
    // Runs fn inside the next frame, then steps `after` more frames.
    void InFrame(std::function<void()> fn, int after = 0) {
        driver->queue.push_back(std::move(fn));
        Steps(1 + after);
    }
    bool Logged(const std::string& text) const {
        for (auto& m : logged)
            if (m.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<nlohmann::json> EventsOf(const std::string& type) const {
        std::vector<nlohmann::json> out;
        for (auto& e : events)
            if (e.value("type", "") == type) out.push_back(e);
        return out;
    }
    // Taps the button at `path` below `root` through its layout wiring.
    static bool Tap(sky::Node* root, const std::string& path) {
        sky::Node* n = root ? root->Find(path) : nullptr;
        auto* b = n ? n->GetComponent<sky::Button>() : nullptr;
        return b && b->Click();
    }

    // A roster of six fighters (two locked), three stages, and a mode record per mode and
    // difficulty whose reward is 10 * (id + 1).
    static void LoadSmallTables() {
        auto fighters = std::make_shared<ConfigFighter>();
        const char* names[] = {"AKIRO", "BLUE MORVAK", "CELA", "DOROV", "TOLMIR", "NOVA"};
        for (int i = 0; i < 6; ++i) {
            ConfigFighterRecord r;
            r.name = names[i];
            r.skin_name = std::string("skin_") + names[i];
            r.image = std::string("avatar_") + std::to_string(i);
            r.level_data = "L0";
            r.unlock_price = i < 4 ? 0 : 300;
            r.price_type = CurrencyType::VESKE;
            fighters->records.push_back(r);
        }
        ConfigFighterRecord soon;
        soon.name = "SOON";
        soon.price_type = CurrencyType::COMMING_SOON;
        soon.unlock_price = -1;
        fighters->records.push_back(soon);
        ConfigTables::configFighter = fighters;
        auto maps = std::make_shared<ConfigBattleMap>();
        for (int i = 0; i < 3; ++i)
            maps->records.push_back({i, "STAGE " + std::to_string(i), "map" + std::to_string(i)});
        ConfigTables::configBattleMap = maps;
        auto modes = std::make_shared<ConfigGameMode>();
        const char* modeNames[] = {"ARCADE", "VERSUS", "SURVIVAL", "TRAINING"};
        for (int id = 0; id < 16; ++id) {
            ConfigGameModeRecord r;
            r.id = id;
            r.name = modeNames[id % 4];
            r.reward = 10 * (id + 1);
            r.rule = "rule " + std::to_string(id);
            r.difficult = id / 4;
            modes->records.push_back(r);
        }
        ConfigTables::configGameMode = modes;
    }
    // The progress record owns the four free fighters.
    static void OwnFreeFighters() {
        auto& s = PlayerProgress::I()->saveData;
        s.unlockCharacter = {"AKIRO", "BLUE MORVAK", "CELA", "DOROV"};
    }

    std::filesystem::path tmp;
    std::optional<TempDir> temp_;
    std::unique_ptr<sky::Engine> engine;
    FrameDriver* driver = nullptr;
    std::vector<std::string> logged;
    std::vector<nlohmann::json> events;
    int sinkId = 0, eventId = 0;
};

} // namespace screenstest
