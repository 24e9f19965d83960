// A real battle booted headless from the game's data, with a temporary home, plus a log of the
// automation events it emitted.
#pragma once
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "automation/HeadlessBattle.h"
#include "battle/InGameGUI.h"
#include "battle/InGameManager.h"
#include "battle/MatchSetup.h"
#include "fighter/FighterControl.h"
#include "platform/Events.h"
#include "platform/Log.h"
#include "tests/TempHome.h"

class BattleTest : public ::testing::Test {
protected:
    void SetUp() override {
        sky::Log::SetConsole(false);
        listener_ = sky::Events::AddListener([this](const nlohmann::json& e) { events.push_back(e); });
    }
    void TearDown() override {
        run.reset();
        sky::Events::RemoveListener(listener_);
    }

    void Boot(const std::string& request, uint64_t seed = 1) {
        auto req = BattleRequest::Parse(request);
        ASSERT_TRUE(req.ok()) << req.error();
        HeadlessBattle::Options o;
        o.request = req.value();
        o.seed = seed;
        o.home = home.str() + "/home" + std::to_string(boots_++);
        if (!prefs.empty()) { // the player's settings for this boot
            std::filesystem::create_directories(o.home);
            std::ofstream(o.home + "/prefs.json") << prefs.dump();
        }
        run.reset(); // one engine at a time
        run = std::make_unique<HeadlessBattle>(o);
    }
    // Steps until the battle driver exists and has built both fighters.
    void StepToBattle() {
        for (int i = 0; i < 600 && !(run->battle() && run->battle()->npcP2); ++i)
            run->Step();
        ASSERT_NE(run->battle(), nullptr)
            << run->dataError() << " " << (events.empty() ? "" : events.back().dump());
        ASSERT_NE(run->battle()->playerP1, nullptr);
        ASSERT_NE(run->battle()->npcP2, nullptr);
    }
    void StepFrames(int n) {
        for (int i = 0; i < n; ++i)
            run->Step();
    }
    // Steps until an event of `type` (with field `key` equal to `value`, when given) arrives.
    // Returns its frame, or -1 after `limit` frames.
    int64_t StepUntil(const std::string& type, const std::string& key = "", const nlohmann::json& value = {},
                      int limit = 900) {
        for (int i = 0; i < limit; ++i) {
            if (int64_t f = Find(type, key, value, seen_); f >= 0) return f;
            run->Step();
        }
        return Find(type, key, value, seen_);
    }
    int64_t Find(const std::string& type, const std::string& key, const nlohmann::json& value, size_t& from) {
        for (; from < events.size(); ++from) {
            const auto& e = events[from];
            if (e.value("type", "") != type) continue;
            if (!key.empty() && (!e.contains(key) || e[key] != value)) continue;
            ++from;
            return e.value("frame", int64_t{-1});
        }
        return -1;
    }
    // Damage far beyond any health, through the fighter's own intake.
    static void KnockOut(BaseCharacter* c) { static_cast<FighterControl*>(c)->OnGetDamage(1000000); }
    InGameManager* battle() { return run->battle(); }
    BaseCharacter* player() { return battle()->playerP1; }
    BaseCharacter* npc() { return battle()->npcP2; }

    TempDir home{"battle"};
    nlohmann::json prefs = nlohmann::json::object(); // written into each boot's home
    std::unique_ptr<HeadlessBattle> run;
    std::vector<nlohmann::json> events;

private:
    int listener_ = -1;
    int boots_ = 0;
    size_t seen_ = 0;
};
