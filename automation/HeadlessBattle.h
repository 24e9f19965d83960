// A whole battle run headless in this process: boot, straight into the requested battle, then one
// fixed 1/30 s step at a time. Used by the win-rate tool, the benchmark and the fight tests. An
// optional scripted player drives the player's fighter.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "automation/BattleBot.h"
#include "boot/BootOptions.h"
#include "platform/Backend.h"
#include "platform/Engine.h"

class InGameManager;

class HeadlessBattle {
public:
    struct Options {
        BattleRequest request;
        uint64_t seed = 1;
        std::string home;    // persistent state of the run (a fresh folder)
        std::string dataDir; // empty: the game's data folder
        std::string now = "2026-01-05T12:00:00Z";
        std::optional<BattleBot::Skill> bot; // none: nobody touches the controls
        // Makes the backend the battle runs on (the window backend on SDL's dummy drivers, for
        // tests of real device events); none: the headless backend.
        std::function<std::unique_ptr<sky::Backend>()> backend;
    };

    explicit HeadlessBattle(Options o);
    ~HeadlessBattle();
    HeadlessBattle(const HeadlessBattle&) = delete;
    HeadlessBattle& operator=(const HeadlessBattle&) = delete;

    void Step();
    // Steps until the battle has ended and its result view is due, or maxFrames have run.
    // Returns true when the fight was decided.
    bool RunToEnd(int64_t maxFrames);
    sky::Engine& engine() { return *engine_; }
    // The battle driver once the battle scene is up; nullptr before.
    InGameManager* battle() const;
    int64_t frame() const;
    bool resultShown() const { return resultShown_; }
    // A data error of the run (a broken file), empty when none.
    std::string dataError() const;

private:
    Options o_;
    std::unique_ptr<sky::Engine> engine_;
    std::unique_ptr<BattleBot> bot_;
    int listener_ = -1;
    bool resultShown_ = false;
};
