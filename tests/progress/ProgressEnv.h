// A headless engine over a temporary home with the device clock fixed at `now` (advancing with
// game time), a small fighter table, and the log and event lines of the test collected.
#pragma once
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/Events.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "progress/PlayerProgress.h"
#include "progress/SaveStore.h"
#include "tests/TempHome.h"
#include "tests/progress/ZoneGuard.h"

class ProgressEnv {
public:
    explicit ProgressEnv(const std::string& now = "2026-12-22T20:45:30") {
        StartEngine(now);
        savedTable_ = PlayerProgress::fighterTable;
        PlayerProgress::fighterTable = [] {
            using C = CurrencyType;
            return std::vector<FighterUnlockRule>{
                {"VESK", 0, C::VESKE},        {"KAIRO", 500, C::VESKE}, {"TOLMIR", -3, C::DIRECT_ADS},
                {"ZEN", 0, C::VESKE},         {"ADS5", 5, C::ADS},      {"ADS6", 6, C::ADS},
                {"Boss15", -1, C::NOEL_GIFT}, {"GEM", 30, C::DIAMOND},
            };
        };
        logSink = sky::Log::AddSink([this](sky::LogLevel l, const std::string& m) {
            if (l == sky::LogLevel::Error) errors.push_back(m);
        });
        eventSink = sky::Events::AddListener([this](const nlohmann::json& e) { events.push_back(e); });
        sky::Log::SetConsole(false);
    }
    ~ProgressEnv() {
        sky::Log::RemoveSink(logSink);
        sky::Events::RemoveListener(eventSink);
        sky::Log::SetConsole(true);
        SaveStore::I().mandatoryGroup.clear();
        SaveStore::I().optionalGroup.clear();
        engine.reset();
        PlayerProgress::fighterTable = savedTable_;
        sky::Clock::Init("", false);
        sky::Prefs::Close();
    }

    // A new run over the same home: a fresh engine (so fresh managers) and the files re-read.
    void Relaunch(const std::string& now) {
        SaveStore::I().mandatoryGroup.clear();
        engine.reset();
        sky::Prefs::Close();
        StartEngine(now);
    }
    void StepSeconds(double seconds) {
        for (int i = 0, n = int(seconds * 30 + 0.5); i < n; ++i)
            engine->Step(1.0f / 30);
    }
    // The events so far, with those of the saves that are still being written.
    std::vector<nlohmann::json> EventsOf(const std::string& type) {
        sky::Files::AwaitAllWrites();
        sky::Files::CollectFinishedWrites();
        std::vector<nlohmann::json> out;
        for (const auto& e : events)
            if (e["type"] == type) out.push_back(e);
        return out;
    }

    ZoneGuard zone{kCentralEurope};
    TempHome home;
    std::unique_ptr<sky::Engine> engine;
    std::vector<std::string> errors;
    std::vector<nlohmann::json> events;

private:
    void StartEngine(const std::string& now) {
        sky::EngineConfig cfg;
        cfg.homeDir = home.home();
        cfg.nowIso = now;
        engine = std::make_unique<sky::Engine>(cfg);
        sky::Clock::Init(now, true);
    }
    int logSink = 0, eventSink = 0;
    std::function<std::vector<FighterUnlockRule>()> savedTable_;
};
