// A headless engine per test, with a temporary data folder for templates and scenes.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace skytest {

// SetUp builds the engine on a fresh folder and collects log messages above or below Info in a
// list, tests add files with Write and advance time with Steps, and TearDown undoes it all.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep test processes running side by side out of each
        // other's files.
        dir = std::filesystem::temp_directory_path() /
              ("skycore_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        sky::Log::SetConsole(false);
        // The sink captures this, so it must be removed before the fixture is destroyed.
        sinkId = sky::Log::AddSink([this](sky::LogLevel l, const std::string& m) {
            if (l != sky::LogLevel::Info) logged.push_back(m);
        });
        sky::EngineConfig cfg;
        cfg.dataDir = dir.string();
        engine = std::make_unique<sky::Engine>(cfg);
    }
    void TearDown() override {
        // The engine goes first, while the sink still catches what it logs on shutdown and its
        // data folder still exists.
        engine.reset();
        sky::Log::RemoveSink(sinkId);
        sky::Log::SetConsole(true);
        std::filesystem::remove_all(dir);
    }
    // The path is relative and has no extension: "A/B" becomes A/B.json under dir, replacing an
    // earlier file.
    void Write(const std::string& assetPath, const std::string& text) {
        auto p = dir / (assetPath + ".json");
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    // At the default step, Steps(30) advances about one second.
    void Steps(int n, float dt = 1.0f / 30) {
        for (int i = 0; i < n; ++i)
            engine->Step(dt);
    }
    std::filesystem::path dir;
    std::unique_ptr<sky::Engine> engine;
    std::vector<std::string> logged;
    int sinkId = 0;
};

} // namespace skytest
