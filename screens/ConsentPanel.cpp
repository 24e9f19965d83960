#include "screens/ConsentPanel.h"

#include "foundation/Settings.h"
#include "platform/Ads.h"
#include "platform/Assets.h"
#include "platform/Device.h"
#include "platform/Events.h"
#include "platform/Fields.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/UI.h"
#include "screens/BackKey.h"
#include "screens/ScreenFlow.h"

bool OpenGameAddress(const std::string& url) {
    if (url.empty()) return false;
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        sky::Log::Error("[Settings] refusing to open a non-web address: " + url);
        return false;
    }
    return sky::Device::OpenURL(url);
}

void ConsentPanel::Start() {
    if (!bound_) {
        bound_ = true;
        for (auto& e : BindLayoutHandlers(node(), sky::Assets::PathFor("UI/ConsentPanel", ".json")))
            sky::Log::Error("[Ads] " + e);
    }
    if (BTN_PRIVACY) BTN_PRIVACY->SetActive(!Settings::privacyUrl.empty());
    if (sky::Ads::ConsentRecorded()) {
        sky::Ads::Initialize();
        node()->SetActive(false);
    }
}

void ConsentPanel::Update() {
    // A script may answer for the player.
    if (sky::Ads::ConsentRecorded()) {
        sky::Ads::Initialize();
        node()->SetActive(false);
        return;
    }
    if (BackKey::Pressed()) AskForAnswer();
}

void ConsentPanel::AskForAnswer() {
    sky::Input::ConsumeBack();
    sky::Input::ConsumeButton("UI_BACK");
    ScreenFlow::Sound(MenuSoundIndex::BACK);
    const char* ask = "PLEASE ACCEPT OR DECLINE";
    if (LBL_TITLE) {
        LBL_TITLE->text = ask;
        LBL_TITLE->color = {1, 0.55f, 0.35f, 1};
    }
    sky::Events::Emit("consent", {{"msg", ask}});
}

void ConsentPanel::Answer(bool accept) {
    sky::Ads::RecordConsent(accept);
    sky::Ads::Initialize();
    node()->SetActive(false);
}

void ConsentPanel::OnAccept() {
    Answer(true);
}
void ConsentPanel::OnDecline() {
    Answer(false);
}
void ConsentPanel::OnPrivacyPolicy() {
    OpenGameAddress(Settings::privacyUrl);
}

void ConsentPanel::BindHandlers(HandlerTable& t) {
    t.Add("OnAccept", this, &ConsentPanel::OnAccept);
    t.Add("OnDecline", this, &ConsentPanel::OnDecline);
    t.Add("OnPrivacyPolicy", this, &ConsentPanel::OnPrivacyPolicy);
}

void ConsentPanel::Reflect(sky::Fields& f) {
    f("BTN_PRIVACY", BTN_PRIVACY);
    f("LBL_TITLE", LBL_TITLE);
}

SKY_REGISTER_COMPONENT(ConsentPanel);
