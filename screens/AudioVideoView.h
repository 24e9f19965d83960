// Sound and video settings: sound and music volumes (beside the on/off switches of the settings
// screen), fullscreen, and the on-screen controls (shown, hidden or automatic; size, opacity; the
// way to their layout).
// Every change is saved at once.
#pragma once
#include "platform/UI.h"
#include "screens/View.h"

class AudioVideoView : public View {
public:
    void Setup(ViewParamsPtr viewParams) override;
    void WalkedIn() override;
    void OnFullscreen();
    void OnTouchControls();
    void OnControlsLayout(); // where each control goes and how large
    void OnBack();
    void BindHandlers(HandlerTable& t) override;
    void Awake() override;
    // F11 (or Alt+Enter) switches fullscreen on any screen: the row follows the state in force,
    // and names the key while a keyboard is in use.
    void Update() override;

private:
    struct Row {
        sky::Slider* slider = nullptr;
        sky::Text* value = nullptr;
    };
    Row Find(const char* row, const char* slider);
    void Show();
    Row sound_, music_, size_, opacity_;
    sky::Text* fullscreen_ = nullptr;
    sky::Text* fullscreenName_ = nullptr;
    bool shownFullscreen_ = false;
    int shownDevices_ = -1;
    sky::Text* controls_ = nullptr;
};
