/*
 * Runs the start-up chain through callbacks: the tables load, the registered boot steps run one
 * after another, and a routine then waits half a second and puts up the menu cover. Each stage
 * starts from the completion of the one before, so a step that does not call back holds the boot
 * at that point.
 */
#include "boot/BootGameManager.h"

#include <nlohmann/json.hpp>

#include "boot/BootSteps.h"
#include "boot/GlobalGUI.h"
#include "boot/SceneIndex.h"
#include "foundation/ConfigDataManager.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Events.h"
#include "platform/Tween.h"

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
    RunStep(0);
}

void BootGameManager::RunStep(size_t index) {
    const auto& steps = BootSteps::All();
    if (index >= steps.size()) {
        StartRoutine("InitGame", InitGame());
        return;
    }
    const BootSteps::Step& step = steps[index];
    // The callback carries its own copy of the event name, so a step that finishes later does not
    // lean on the reference into the step list.
    step.run([this, index, event = step.event] {
        BootStep(event.c_str());
        RunStep(index + 1);
    });
}

sky::Routine BootGameManager::InitGame() {
    co_await sky::WaitForSeconds(0.5f);
    BootStep("MenuLoadStart");
    GlobalGUI::I()->loadMainMenu->ShowBackground(SceneIndex::MainScene);
}
