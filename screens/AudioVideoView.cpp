/*
 * Shows the sound, music, fullscreen and touch control settings and saves each change through
 * PlayerOptions. Awake finds the widgets by node name and hooks the sliders. Each change is stored
 * first, and then Show reads everything back, so the labels come from the stored values and not
 * from the widgets. Update calls Show again when fullscreen or the input device changes from
 * elsewhere.
 */
#include "screens/AudioVideoView.h"

#include <string>

#include "foundation/PlayerOptions.h"
#include "platform/Assets.h"
#include "platform/Bindings.h"
#include "platform/Display.h"
#include "screens/BaseDialog.h"
#include "screens/ScreenFlow.h"
#include "screens/ViewManager.h"

using namespace ScreenFlow;

// A node that is absent leaves its pointer null in the returned Row, and the users of a Row allow
// for that, so a layout may leave out a slider or its value text.
AudioVideoView::Row AudioVideoView::Find(const char* row, const char* slider) {
    Row r;
    if (sky::Node* n = FindChildDeep(node(), row)) {
        if (sky::Node* s = FindChildDeep(n, slider)) r.slider = s->GetComponent<sky::Slider>();
        if (sky::Node* v = FindChildDeep(n, "Value")) r.value = v->GetComponent<sky::Text>();
    }
    return r;
}

void AudioVideoView::Awake() {
    View::Awake();
    sound_ = Find("Row0", "SliderSound");
    music_ = Find("Row1", "SliderMusic");
    size_ = Find("Row4", "SliderSize");
    opacity_ = Find("Row5", "SliderOpacity");
    auto caption = [this](const char* btn) -> sky::Text* {
        sky::Node* b = FindChildDeep(node(), btn);
        sky::Node* c = b ? FindChildDeep(b, "Caption") : nullptr;
        return c ? c->GetComponent<sky::Text>() : nullptr;
    };
    fullscreen_ = caption("BtnFullscreen");
    if (sky::Node* row = FindChildDeep(node(), "Row2"))
        if (sky::Node* n = FindChildDeep(row, "Name")) fullscreenName_ = n->GetComponent<sky::Text>();
    controls_ = caption("BtnTouchControls");
    auto hook = [this](Row& r, void (*save)(int)) {
        if (!r.slider) return;
        // The slider's float is cut to a whole number before saving, so 49.9 is stored as 49; Show
        // then puts the slider and its text on the stored value.
        r.slider->onValueChanged = [this, save](float v) {
            save(static_cast<int>(v));
            Show();
        };
    };
    hook(sound_, &PlayerOptions::SetSoundVolume);
    hook(music_, &PlayerOptions::SetMusicVolume);
    hook(size_, &PlayerOptions::SetControlsSize);
    hook(opacity_, &PlayerOptions::SetControlsOpacity);
}

void AudioVideoView::Setup(ViewParamsPtr) {
    Show();
}

void AudioVideoView::WalkedIn() {
    FadeOut();
}

void AudioVideoView::Show() {
    auto put = [](Row& r, int v, const char* suffix) {
        // Show also runs from inside onValueChanged, so this write must not raise that event
        // again, or the two would call each other without end.
        if (r.slider) r.slider->SetValue(static_cast<float>(v), false);
        SetText(r.value, std::to_string(v) + suffix);
    };
    put(sound_, PlayerOptions::SoundVolume(), "");
    put(music_, PlayerOptions::MusicVolume(), "");
    put(size_, PlayerOptions::ControlsSize(), "%");
    put(opacity_, PlayerOptions::ControlsOpacity(), "%");
    // What was drawn is remembered here and in shownDevices_; Update compares both with the
    // current state, so the screen is redrawn on a change and not on every frame.
    shownFullscreen_ = sky::Display::Fullscreen();
    ShowSwitch(fullscreen_, shownFullscreen_);
    // The key only where there is a keyboard: not under a finger or with a pad in hand.
    shownDevices_ = sky::Bindings::Revision();
    sky::InputDevice d = sky::Bindings::LastDevice();
    bool keys = d == sky::InputDevice::Keyboard || d == sky::InputDevice::Pointer;
    SetText(fullscreenName_, keys ? "FULLSCREEN  (F11)" : "FULLSCREEN");
    SetText(controls_, PlayerOptions::ControlsName(PlayerOptions::Controls()));
}

void AudioVideoView::Update() {
    if (sky::Display::Fullscreen() != shownFullscreen_ || sky::Bindings::Revision() != shownDevices_) Show();
}

void AudioVideoView::OnFullscreen() {
    Sound(MenuSoundIndex::CLICK);
    // The switch starts from the display's real state, not the saved option, because the window
    // may have changed mode without this button.
    bool on = !sky::Display::Fullscreen();
    sky::Display::SetFullscreen(on);
    PlayerOptions::SetFullscreen(on);
    Show();
}

void AudioVideoView::OnTouchControls() {
    Sound(MenuSoundIndex::CLICK);
    // Steps through three modes in a circle: 0, 1, 2, then (2 + 1) % 3 = 0. A mode added to the
    // enum needs a larger divisor here, or it is never reached.
    int next = (static_cast<int>(PlayerOptions::Controls()) + 1) % 3;
    PlayerOptions::SetControls(static_cast<PlayerOptions::TouchControls>(next));
    Show();
}

void AudioVideoView::OnControlsLayout() {
    Sound(MenuSoundIndex::CLICK);
    FadeThen([] { ViewManager::SwitchView(ViewIndex::ControlsLayoutView); });
}

void AudioVideoView::OnBack() {
    Sound(MenuSoundIndex::BACK);
    FadeThen([] { ViewManager::SwitchPrevious(); });
}

void AudioVideoView::BindHandlers(HandlerTable& t) {
    t.Add("OnFullscreen", this, &AudioVideoView::OnFullscreen);
    t.Add("OnTouchControls", this, &AudioVideoView::OnTouchControls);
    t.Add("OnControlsLayout", this, &AudioVideoView::OnControlsLayout);
    t.Add("OnBack", this, &AudioVideoView::OnBack);
}

SKY_REGISTER_COMPONENT(AudioVideoView);
