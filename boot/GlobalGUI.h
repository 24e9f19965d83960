// The three loading covers and the shared grey-out material, on a persistent node of the boot
// scene (layout: data/UI/GlobalGUI.json).
#pragma once
#include <string>

#include "boot/LoadBattle.h"
#include "boot/LoadMainMenu.h"
#include "boot/LoadUIView.h"
#include "foundation/SingletonMono.h"
#include "foundation/UIMaterial.h"

class GlobalGUI : public SingletonMono<GlobalGUI> {
public:
    LoadBattle* loadBattle = nullptr;
    LoadMainMenu* loadMainMenu = nullptr;
    LoadUIView* loadUIView = nullptr;
    UIMaterial GrayscaleMaterial{true};

    // Shows a start-up failure (a broken data file) on the menu cover, where the player is
    // looking while the game boots.
    void ShowFatalError(const std::string& message);

    void Reflect(sky::Fields& f) override;
    void Awake() override;

private:
    sky::Text* errorTx = nullptr;
};
