/*
 * Covers the screen while the battle scene loads. EnterBattle activates the node, shows 0% and
 * fades in; the end of that fade starts the load routine and then calls the caller's action. The
 * cover stays up when the load is done, until HideLoadBattle is called.
 */
#include "boot/LoadBattle.h"

#include "boot/CoverFade.h"
#include "boot/CoverProgress.h"
#include "boot/SceneIndex.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Events.h"
#include "platform/Fields.h"

SKY_REGISTER_COMPONENT(LoadBattle);

void LoadBattle::Reflect(sky::Fields& f) {
    f("canv", canv)("progressTx", progressTx)("LoadingImage", LoadingImage)("progressBar", progressBar);
}

void LoadBattle::EnterBattle(std::function<void()> callback) {
    node()->SetActive(true);
    CoverProgress::Show(progressTx, progressBar, 0);
    sky::Events::Emit("cover", {{"cover", "LoadBattle"}, {"state", "show"}});
    CoverFade::Run(canv, LoadingImage, 1.0f, [this, callback] {
        StartRoutine("StartLoadScene", StartLoadScene());
        if (callback) callback();
    });
}

void LoadBattle::HideLoadBattle() {
    // Hiding a cover that is not shown changes nothing (a revive restarts the start sequence).
    if (!node()->activeSelf()) return;
    // The node is switched off only when the fade has ended; doing it earlier would cut the cover
    // off at once.
    CoverFade::Run(canv, LoadingImage, 0.0f, [this] {
        node()->SetActive(false);
        sky::Events::Emit("cover", {{"cover", "LoadBattle"}, {"state", "hidden"}});
    });
}

sky::Routine LoadBattle::StartLoadScene() {
    co_await CoverProgress::Loop(sky::engine().LoadSceneAsync(SceneIndex::Battle), progressTx, progressBar);
}
