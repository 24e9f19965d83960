// Options for every player, reached from the settings: hold to push in a beam struggle, no screen
// shake, reduced flashes, a high-contrast HUD, and the debug drawings (hit boxes, read-outs) in
// every mode. Each switch is saved at once and applies from the next fight.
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

    void Setup(ViewParamsPtr viewParams) override;
    void WalkedIn() override;

    void OnHoldToPush();
    void OnShake();
    void OnFlashes();
    void OnContrast();
    void OnHitboxes();
    void OnReadouts();
    void OnClose();

    void BindHandlers(HandlerTable& t) override;
    void Reflect(sky::Fields& f) override;

private:
    void Show();
};
