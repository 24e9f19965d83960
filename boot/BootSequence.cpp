/*
 * Takes the boot scene from its first frame to the menu cover. Awake sets the frame rate, and
 * Start prepares the tweens before it asks for the tables, whose completion leads into the boot
 * steps and finally InitGame. With no steps registered, RunStep(0) goes straight to InitGame.
 */
#include "boot/BootSequence.h"

#include <nlohmann/json.hpp>

#include "boot/BootSteps.h"
#include "boot/GlobalGUI.h"
#include "boot/SceneIndex.h"
#include "foundation/ConfigTables.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Events.h"
#include "platform/Tween.h"

SKY_REGISTER_COMPONENT_AS(BootSequence, "BootGameManager");

namespace {
void BootStep(const char* step) {
    sky::Events::Emit("boot", {{"step", step}});
}
} // namespace

void BootSequence::Awake() {
    sky::Time().targetFrameRate = 30;
}

void BootSequence::Start() {
    sky::Tweens::Init(/*recycle=*/false, /*safeMode=*/true, /*errorsOnly=*/true);
    ConfigTables::I()->Init([this] { EndInitConfig(); });
}

void BootSequence::EndInitConfig() {
    BootStep("ConfigLoaded");
    RunStep(0);
}

void BootSequence::RunStep(size_t index) {
    const auto& steps = BootSteps::All();
    if (index >= steps.size()) {
        StartRoutine("InitGame", InitGame());
        return;
    }
    const BootSteps::Step& step = steps[index];
    // A step that calls back at once runs the next one nested inside its own call. Each step has
    // to call back once only: a second call would run the rest of the chain again.
    step.run([this, index, event = step.event] {
        BootStep(event.c_str());
        RunStep(index + 1);
    });
}

sky::Routine BootSequence::InitGame() {
    co_await sky::WaitForSeconds(0.5f);
    BootStep("MenuLoadStart");
    GlobalGUI::I()->loadMainMenu->ShowBackground(SceneIndex::MainScene);
}
