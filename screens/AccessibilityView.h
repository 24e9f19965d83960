// Options for every player, reached from the settings: hold to push in a beam struggle, no screen
// shake, reduced flashes, a high-contrast HUD, the colour mode, narration, sounds placed by
// position, the distance cue, and the debug drawings (hit boxes, read-outs) in every mode. Each
// switch is saved at once; narration applies at once, the others from the next fight.
#pragma once
#include "platform/UI.h"
#include "screens/View.h"

class AccessibilityView : public View {
public:
    sky::Text* LBL_HOLDPUSH = nullptr;
    sky::Text* LBL_SHAKE = nullptr;
    sky::Text* LBL_FLASH = nullptr;
    sky::Text* LBL_CONTRAST = nullptr;
    sky::Text* LBL_HITBOX = nullptr;
    sky::Text* LBL_READOUT = nullptr;
    sky::Text* LBL_NARRATION = nullptr;
    sky::Text* LBL_STEREO = nullptr;
    sky::Text* LBL_DISTANCE = nullptr;
    sky::Text* LBL_COLOUR = nullptr;

    void Setup(ViewParamsPtr viewParams) override;
    void WalkedIn() override;

    void OnHoldToPush();
    void OnShake();
    void OnFlashes();
    void OnContrast();
    void OnHitboxes();
    void OnReadouts();
    void OnNarration();
    void OnStereo();
    void OnDistance();
    void OnColour();
    void OnClose();

    void BindHandlers(HandlerTable& t) override;
    void Reflect(sky::Fields& f) override;

private:
    void Show();
};
