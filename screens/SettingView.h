// The settings screen: sound and music switches, vibration (off, light, strong) (kept in the preference
// store), the credits, the community page and the gift-code entry.
#pragma once
#include "platform/UI.h"
#include "screens/View.h"

class SettingView : public View {
public:
    sky::Text* LBL_SOUND = nullptr;
    sky::Text* LBL_MUSIC = nullptr;
    sky::Text* LBL_VIBRATE = nullptr;
    sky::Node* BTN_FB = nullptr; // hidden while no community page is configured

    void Setup(ViewParamsPtr viewParams) override;
    void WalkedIn() override;

    void OnSoundChange();
    void OnMusicChange();
    void OnVibrateChange();
    void OnCredit();
    void OnClose();
    void OnFB();
    void OnGiftCode();
    void OnAccessibility(); // the options for every player, in a view of their own
    void OnAudioVideo();    // volumes, fullscreen, on-screen controls
    void OnControls();      // key and pad remapping

    void BindHandlers(HandlerTable& t) override;
    void Reflect(sky::Fields& f) override;

private:
    void ShowVibration();
};
