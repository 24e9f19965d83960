/*
 * Covers the screen while a scene given by index loads. ShowBackground fades the cover in and
 * starts LoadScene when the fade ends, so the old scene is hidden before the change begins;
 * HideBackground is a separate call that fades it out and deactivates it.
 */
#include "boot/LoadMainMenu.h"

#include "boot/CoverFade.h"
#include "boot/CoverProgress.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Events.h"
#include "platform/Fields.h"

SKY_REGISTER_COMPONENT(LoadMainMenu);

void LoadMainMenu::Reflect(sky::Fields& f) {
    f("canv", canv)("progressTx", progressTx)("LoadingImage", LoadingImage)("progressBar", progressBar);
}

void LoadMainMenu::ShowBackground(int sceneIndex) {
    node()->SetActive(true);
    CoverProgress::Show(progressTx, progressBar, 0);
    sky::Events::Emit("cover", {{"cover", "LoadMainMenu"}, {"state", "show"}});
    CoverFade::Run(canv, LoadingImage, 1.0f,
                   [this, sceneIndex] { StartRoutine("LoadScene", LoadScene(sceneIndex)); });
}

// There is no test for a cover that is already hidden: the fade is started all the same.
void LoadMainMenu::HideBackground() {
    CoverFade::Run(canv, LoadingImage, 0.0f, [this] {
        node()->SetActive(false);
        sky::Events::Emit("cover", {{"cover", "LoadMainMenu"}, {"state", "hidden"}});
    });
}

sky::Routine LoadMainMenu::LoadScene(int index) {
    co_await CoverProgress::Loop(sky::engine().LoadSceneAsync(index), progressTx, progressBar);
}
