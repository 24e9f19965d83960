// A headless engine over the small fixture data folder, with the event stream collected.
#pragma once
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boot/BootOptions.h"
#include "boot/SceneList.h"
#include "foundation/ConfigTables.h"
#include "foundation/DataErrors.h"
#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/Events.h"
#include "platform/Log.h"
#include "tests/TempHome.h"

// There is no SetUp here: a test calls StartEngine itself and may name another data folder, and
// until then engine is null.
class FoundationTest : public ::testing::Test {
protected:
    void StartEngine(const std::string& dataFolder = "data") {
        temp_.emplace("foundation");
        home = temp_->path();
        sky::EngineConfig cfg;
        cfg.dataDir = std::string(SKYCLASH_TEST_FIXTURES) + "/foundation/" + dataFolder;
        cfg.homeDir = home.string();
        // Config tables and data errors are reached through statics, so what an earlier test in
        // the process left must go before the new engine is built.
        ConfigTables::Unload();
        DataErrors::I().Clear();
        engine = std::make_unique<sky::Engine>(cfg, sky::CreateHeadlessBackend());
        engine->SetBuildScenes(SceneList::Paths());
        // Both callbacks capture this and must be removed before the fixture dies. They are added
        // after the engine is constructed, so events sent during construction are not collected.
        listener = sky::Events::AddListener([this](const nlohmann::json& e) { events.push_back(e); });
        logSink = sky::Log::AddSink([this](sky::LogLevel l, const std::string& m) {
            if (l == sky::LogLevel::Error) errors.push_back(m);
        });
    }
    void TearDown() override {
        // The ids start at -1, so a test that never called StartEngine removes nothing.
        if (listener >= 0) sky::Events::RemoveListener(listener);
        if (logSink >= 0) sky::Log::RemoveSink(logSink);
        // The engine goes before temp_, because its home is that folder.
        engine.reset();
        ConfigTables::Unload();
        BootOptions::battle.reset();
        temp_.reset();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine->Step(1.0f / 30.0f);
    }
    // Frame of the first event of that type whose `field` is `value`; -1 when none.
    int64_t FrameOf(const std::string& type, const std::string& field, const nlohmann::json& value) const {
        // The contains check comes first because reading a missing key of a const JSON object is
        // undefined. Events without the field are passed over.
        for (const auto& e : events)
            if (e["type"] == type && e.contains(field) && e[field] == value) return e["frame"].get<int64_t>();
        return -1;
    }

    std::unique_ptr<sky::Engine> engine;
    std::vector<nlohmann::json> events;
    std::vector<std::string> errors;
    std::filesystem::path home;
    std::optional<TempDir> temp_;
    int listener = -1, logSink = -1;
};
