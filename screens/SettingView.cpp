/*
 * Shows and changes the player's sound, music and vibration options, and leads on to the more
 * detailed settings views. Each switch handler stores the new value and then draws its label from
 * the value read back, so the label follows the stored state. Handlers that change view do so
 * through FadeThen, while the gift code opens as a dialog and the community page as an address.
 */
#include "screens/SettingView.h"

#include "foundation/PlayerOptions.h"
#include "foundation/Settings.h"
#include "platform/Assets.h"
#include "platform/Fields.h"
#include "platform/Haptics.h"
#include "progress/PlayerProgress.h"
#include "screens/ConsentPanel.h"
#include "screens/DialogManager.h"
#include "screens/ScreenFlow.h"
#include "screens/ViewManager.h"

using namespace ScreenFlow;

namespace {} // namespace

void SettingView::Setup(ViewParamsPtr) {
    PlayerProgress* dm = PlayerProgress::I();
    ShowSwitch(LBL_SOUND, dm->isSoundOn());
    ShowSwitch(LBL_MUSIC, dm->isMusicOn());
    ShowVibration();
    SetActive(BTN_FB, !Settings::communityUrl.empty());
}

// Vibration is a switch with a strength: off, light, strong.
void SettingView::ShowVibration() {
    sky::Haptics::Strength s = PlayerOptions::Haptics();
    ShowSwitch(LBL_VIBRATE, s != sky::Haptics::Strength::Off);
    // ShowSwitch has already set the "on" look; only the wording is replaced here, so the strength
    // is named instead of a plain "on". ScreenReader drops the leading mark when it speaks the
    // label.
    if (LBL_VIBRATE && s != sky::Haptics::Strength::Off)
        LBL_VIBRATE->text = std::string("\u25CF ") + PlayerOptions::HapticsName(s);
}

void SettingView::WalkedIn() {
    FadeOut();
}

void SettingView::OnSoundChange() {
    PlayerProgress* dm = PlayerProgress::I();
    dm->SetSoundOn(!dm->isSoundOn());
    ShowSwitch(LBL_SOUND, dm->isSoundOn());
    // After the switch, so the click is heard only when sound was just turned on.
    Sound(MenuSoundIndex::CLICK);
}

// The click can come first here, unlike in OnSoundChange, where the order decides whether it is
// heard.
void SettingView::OnMusicChange() {
    Sound(MenuSoundIndex::CLICK);
    PlayerProgress* dm = PlayerProgress::I();
    dm->SetMusicOn(!dm->isMusicOn());
    ShowSwitch(LBL_MUSIC, dm->isMusicOn());
}

void SettingView::OnVibrateChange() {
    Sound(MenuSoundIndex::CLICK);
    // Cycles through the three strengths by number: 0, 1, 2, then (2 + 1) % 3 = 0 again. A further
    // strength would need a larger modulus.
    int next = (static_cast<int>(PlayerOptions::Haptics()) + 1) % 3;
    // Stored before the next two calls, since ShowVibration reads the strength back from
    // PlayerOptions.
    PlayerOptions::SetHaptics(static_cast<sky::Haptics::Strength>(next));
    ShowVibration();
    sky::Haptics::Hit(); // what the new strength feels like
}

void SettingView::OnCredit() {
    Sound(MenuSoundIndex::CLICK);
    // Captures nothing, so the delayed step does not depend on this view's state.
    FadeThen([] { ViewManager::SwitchView(ViewIndex::CreditView); });
}

void SettingView::OnClose() {
    Sound(MenuSoundIndex::BACK);
    FadeThen([] { ViewManager::BackEmptyWithView(ViewIndex::MenuView); });
}

// Setup hides the button while the address is empty, so this handler does not test for it again.
void SettingView::OnFB() {
    OpenGameAddress(Settings::communityUrl);
}

void SettingView::OnAccessibility() {
    Sound(MenuSoundIndex::CLICK);
    FadeThen([] { ViewManager::SwitchView(ViewIndex::AccessibilityView); });
}

// The dialog is shown without switching views, so no fade is needed.
void SettingView::OnGiftCode() {
    DialogManager::Show(DialogIndex::GiftCodeDialog);
}

void SettingView::OnAudioVideo() {
    Sound(MenuSoundIndex::CLICK);
    FadeThen([] { ViewManager::SwitchView(ViewIndex::AudioVideoView); });
}

void SettingView::OnControls() {
    Sound(MenuSoundIndex::CLICK);
    FadeThen([] { ViewManager::SwitchView(ViewIndex::ControlsView); });
}

// A key registered here must stay the same as the handler name a button carries, even if the
// method is renamed.
void SettingView::BindHandlers(HandlerTable& t) {
    t.Add("OnAudioVideo", this, &SettingView::OnAudioVideo);
    t.Add("OnControls", this, &SettingView::OnControls);
    t.Add("OnSoundChange", this, &SettingView::OnSoundChange);
    t.Add("OnMusicChange", this, &SettingView::OnMusicChange);
    t.Add("OnVibrateChange", this, &SettingView::OnVibrateChange);
    t.Add("OnCredit", this, &SettingView::OnCredit);
    t.Add("OnClose", this, &SettingView::OnClose);
    t.Add("OnFB", this, &SettingView::OnFB);
    t.Add("OnGiftCode", this, &SettingView::OnGiftCode);
    t.Add("OnAccessibility", this, &SettingView::OnAccessibility);
}

void SettingView::Reflect(sky::Fields& f) {
    View::Reflect(f);
    f("LBL_SOUND", LBL_SOUND);
    f("LBL_MUSIC", LBL_MUSIC);
    f("LBL_VIBRATE", LBL_VIBRATE);
    f("BTN_FB", BTN_FB);
}

SKY_REGISTER_COMPONENT(SettingView);
