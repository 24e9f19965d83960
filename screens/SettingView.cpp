#include "screens/SettingView.h"

#include "foundation/Settings.h"
#include "platform/Assets.h"
#include "platform/Fields.h"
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
    ShowSwitch(LBL_VIBRATE, dm->isVibrateOn());
    SetActive(BTN_FB, !Settings::communityUrl.empty());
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

void SettingView::OnMusicChange() {
    Sound(MenuSoundIndex::CLICK);
    PlayerProgress* dm = PlayerProgress::I();
    dm->SetMusicOn(!dm->isMusicOn());
    ShowSwitch(LBL_MUSIC, dm->isMusicOn());
}

void SettingView::OnVibrateChange() {
    Sound(MenuSoundIndex::CLICK);
    PlayerProgress* dm = PlayerProgress::I();
    dm->SetVibrateOn(!dm->isVibrateOn());
    ShowSwitch(LBL_VIBRATE, dm->isVibrateOn());
}

void SettingView::OnCredit() {
    Sound(MenuSoundIndex::CLICK);
    FadeThen([] { ViewManager::SwitchView(ViewIndex::CreditView); });
}

void SettingView::OnClose() {
    Sound(MenuSoundIndex::BACK);
    FadeThen([] { ViewManager::BackEmptyWithView(ViewIndex::MenuView); });
}

void SettingView::OnFB() {
    OpenGameAddress(Settings::communityUrl);
}

void SettingView::OnAccessibility() {
    Sound(MenuSoundIndex::CLICK);
    FadeThen([] { ViewManager::SwitchView(ViewIndex::AccessibilityView); });
}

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
