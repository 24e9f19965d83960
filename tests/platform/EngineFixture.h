// A headless engine per test, with a temporary data folder for templates and scenes.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "tests/TempHome.h"

namespace skytest {

// Gives each test its own engine, with a temporary directory as its data folder. Tests put JSON
// files there with Write, advance the engine with Steps, and find whatever was logged at a level
// other than Info in logged.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        temp_.emplace("engine");
        dir = temp_->path();
        sky::Log::SetConsole(false);
        sinkId = sky::Log::AddSink([this](sky::LogLevel l, const std::string& m) {
            if (l != sky::LogLevel::Info) logged.push_back(m);
        });
        sky::EngineConfig cfg;
        cfg.dataDir = dir.string();
        engine = std::make_unique<sky::Engine>(cfg);
    }
    void TearDown() override {
        // The engine goes first, while the sink and its data folder still exist, so warnings from
        // its shutdown still reach logged.
        engine.reset();
        sky::Log::RemoveSink(sinkId);
        sky::Log::SetConsole(true);
        temp_.reset();
    }
    // The path is given without its extension: "scenes/a" becomes scenes/a.json under dir, with
    // missing folders created and an existing file overwritten.
    void Write(const std::string& assetPath, const std::string& text) {
        auto p = dir / (assetPath + ".json");
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    void Steps(int n, float dt = 1.0f / 30) {
        for (int i = 0; i < n; ++i)
            engine->Step(dt);
    }
    std::filesystem::path dir;
    std::optional<TempDir> temp_;
    std::unique_ptr<sky::Engine> engine;
    std::vector<std::string> logged;
    int sinkId = 0;
};

} // namespace skytest
