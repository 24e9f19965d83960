/*
 * Runs start-up as a chain of callbacks: each Init is handed a lambda that begins the next stage,
 * so progress waits for the tables and the match defaults wait for progress. Each completed stage
 * emits a "boot" event naming its step.
 */
#include "foundation/BootGameManager.h"

#include "battle/GameManager.h"
#include "foundation/ConfigDataManager.h"
#include "foundation/GlobalGUI.h"
#include "foundation/SceneIndex.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Events.h"
#include "platform/Tween.h"
#include "progress/DataManager.h"

SKY_REGISTER_COMPONENT(BootGameManager);

namespace {
void BootStep(const char* step) {
    sky::Events::Emit("boot", {{"step", step}});
}
} // namespace

void BootGameManager::Awake() {
    sky::Time().targetFrameRate = 30;
}

void BootGameManager::Start() {
    sky::Tweens::Init(/*recycle=*/false, /*safeMode=*/true, /*errorsOnly=*/true);
    ConfigDataManager::I()->Init([this] { EndInitConfig(); });
}

void BootGameManager::EndInitConfig() {
    BootStep("ConfigLoaded");
    DataManager::I()->Init([this] { OnInitDataDone(); });
}

void BootGameManager::OnInitDataDone() {
    BootStep("DataLoaded");
    GameManager::I()->Init([this] { OnGameDataDone(); });
}

void BootGameManager::OnGameDataDone() {
    BootStep("GameDataDone");
    // InitGame suspends at its co_await, so it is started as a routine and this callback returns
    // without waiting.
    StartRoutine("InitGame", InitGame());
}

sky::Routine BootGameManager::InitGame() {
    co_await sky::WaitForSeconds(0.5f);
    BootStep("MenuLoadStart");
    GlobalGUI::I()->loadMainMenu->ShowBackground(SceneIndex::MainScene);
}
