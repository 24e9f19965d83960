/*
 * Sets up a fresh engine for one battle, steps it at a fixed rate and notes when the result is
 * shown. Settings, preferences, input, UI and boot options are shared by the whole process, so the
 * constructor resets them and only one battle should exist at a time. Each Step lets the bot set
 * its controls before the engine advances.
 */
#include "automation/HeadlessBattle.h"

#include <nlohmann/json.hpp>

#include <filesystem>

#include "battle/InGameGUI.h"
#include "battle/InGameManager.h"
#include "boot/SceneIndex.h"
#include "boot/SceneList.h"
#include "foundation/DataErrors.h"
#include "foundation/Settings.h"
#include "platform/Assets.h"
#include "platform/Clock.h"
#include "platform/Events.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/Tween.h"
#include "platform/UI.h"

HeadlessBattle::HeadlessBattle(Options o) : o_(std::move(o)) {
    std::error_code ec;
    std::filesystem::create_directories(o_.home, ec);
    // Closed before the settings are loaded, so nothing from an earlier run's home stays open.
    sky::Prefs::Close(); // this run's home holds its own preferences
    Settings::Reset();
    Settings::LoadFromHome(o_.home);
    sky::Clock::Init(o_.now, true);
    sky::EngineConfig cfg;
    cfg.backend = sky::BackendKind::Headless;
    cfg.seed = o_.seed;
    cfg.dataDir = o_.dataDir.empty() ? std::string(SKYCLASH_DEFAULT_DATA_DIR) : o_.dataDir;
    cfg.homeDir = o_.home;
    cfg.nowIso = o_.now;
    sky::Input::Reset();
    sky::UI::Reset();
    engine_ =
        o_.backend ? std::make_unique<sky::Engine>(cfg, o_.backend()) : std::make_unique<sky::Engine>(cfg);
    sky::SeedRandomSources(o_.seed);
    sky::Assets::SetRoot(cfg.dataDir);
    engine_->SetBuildScenes(SceneList::Paths());
    DataErrors::I().Clear();
    // Set before the boot scene is loaded below, as is the listener, so the request is in place
    // when booting starts.
    BootOptions::battle = o_.request;
    if (o_.bot) bot_ = std::make_unique<BattleBot>(o_.seed, *o_.bot);
    listener_ = sky::Events::AddListener("hud", [this](const nlohmann::json& e) {
        if (e.value("show", "") == "RESULT") resultShown_ = true;
    });
    engine_->LoadScene(SceneIndex::BootScene);
}

HeadlessBattle::~HeadlessBattle() {
    // The listener captures `this`, so it goes before the engine is torn down and the members are
    // destroyed.
    sky::Events::RemoveListener(listener_);
    engine_.reset();
    BootOptions::battle.reset();
    sky::Input::Reset();
    sky::Prefs::Close();
}

InGameManager* HeadlessBattle::battle() const {
    return InGameManager::IsInstanceValid() ? InGameManager::I() : nullptr;
}

int64_t HeadlessBattle::frame() const {
    return sky::Time().frameCount;
}

std::string HeadlessBattle::dataError() const {
    return DataErrors::I().Any() ? DataErrors::I().First() : std::string();
}

void HeadlessBattle::Step() {
    if (bot_) {
        InGameManager* b = battle();
        bool fighting = b && b->phase == InGameManager::Phase::Fighting;
        bool struggle = false;
        if (InGameGUI::IsInstanceValid())
            if (sky::Node* push = InGameGUI::I()->pushBtn) struggle = push->activeInHierarchy();
        // Before the battle scene is up both fighters are null and `fighting` is false, which
        // makes the bot release its controls.
        bot_->Think(b ? b->playerP1 : nullptr, b ? b->npcP2 : nullptr, fighting, struggle);
    }
    engine_->Step(1.0f / 30.0f);
}

bool HeadlessBattle::RunToEnd(int64_t maxFrames) {
    // The limit is compared with the run's frame count, not with the steps of this call: from
    // frame 100, a limit of 300 leaves 200 frames. False means the limit or a data error came
    // first, and dataError() tells which.
    while (frame() < maxFrames && !resultShown_ && !DataErrors::I().Any())
        Step();
    return resultShown_;
}
