/*
 * Holds the first start at the advert question until an answer is recorded, then starts the ad
 * service and hides itself. Start binds the buttons and either closes at once, because an answer
 * already exists, or speaks the narration offer or the question. Update looks for an answer
 * recorded elsewhere before it reads the back and narration keys. Both answer buttons end in
 * Answer.
 */
#include "screens/ConsentPanel.h"

#include "audio/Narrator.h"
#include "foundation/AccessOptions.h"
#include "foundation/Settings.h"
#include "platform/Ads.h"
#include "platform/Assets.h"
#include "platform/Device.h"
#include "platform/Events.h"
#include "platform/Fields.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/UI.h"
#include "screens/BackKey.h"
#include "screens/BaseDialog.h"
#include "screens/ScreenFlow.h"
#include "screens/ScreenReader.h"

bool OpenGameAddress(const std::string& url) {
    if (url.empty()) return false;
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        sky::Log::Error("[Settings] refusing to open a non-web address: " + url);
        return false;
    }
    return sky::Device::OpenURL(url);
}

void ConsentPanel::Start() {
    // Guards against binding the handlers a second time if Start runs again.
    if (!bound_) {
        bound_ = true;
        for (auto& e : BindLayoutHandlers(node(), sky::Assets::PathFor("UI/ConsentPanel", ".json")))
            sky::Log::Error("[Ads] " + e);
    }
    if (BTN_PRIVACY) BTN_PRIVACY->SetActive(!Settings::privacyUrl.empty());
    if (sky::Ads::ConsentRecorded()) {
        sky::Ads::Initialize();
        node()->SetActive(false);
        return;
    }
    // Offered until the player has chosen (the switch is stored either way once set).
    bool offer = !sky::Prefs::HasKey("Narration");
    if (NARRATION_OFFER) NARRATION_OFFER->SetActive(offer);
    // Only the offer is spoken here; the question follows from OnNarration if the player turns
    // narration on.
    if (offer)
        Narrator::SayAlways(kOffer);
    else
        ReadQuestion();
}

void ConsentPanel::ReadQuestion() {
    ScreenReader::Announce(ScreenReader::ReadableText(FindChildDeep(node(), "Card")));
}

void ConsentPanel::OnNarration() {
    if (Narrator::On()) return;
    ScreenFlow::Sound(MenuSoundIndex::CLICK);
    AccessOptions& o = AccessOptions::Current();
    o.narration = true;
    o.Save();
    // Hiding the strip also stops Update from listening for the narration button, since it checks
    // activeSelf.
    if (NARRATION_OFFER) NARRATION_OFFER->SetActive(false);
    ScreenReader::Announce("Narration on. " + ScreenReader::ReadableText(FindChildDeep(node(), "Card")));
}

void ConsentPanel::Update() {
    // A script may answer for the player.
    if (sky::Ads::ConsentRecorded()) {
        sky::Ads::Initialize();
        node()->SetActive(false);
        return;
    }
    if (BackKey::Pressed()) AskForAnswer();
    if (NARRATION_OFFER && NARRATION_OFFER->activeSelf() &&
        sky::Input::GetButtonDown(ScreenReader::kSummaryButton))
        OnNarration();
}

void ConsentPanel::AskForAnswer() {
    // Both forms of back are used up here, so the press is spent on this panel.
    sky::Input::ConsumeBack();
    sky::Input::ConsumeButton("UI_BACK");
    ScreenFlow::Sound(MenuSoundIndex::BACK);
    const char* ask = "PLEASE ACCEPT OR DECLINE";
    if (LBL_TITLE) {
        LBL_TITLE->text = ask;
        LBL_TITLE->color = {1, 0.55f, 0.35f, 1};
    }
    sky::Events::Emit("consent", {{"msg", ask}});
    Narrator::Say("Please accept or decline.");
}

void ConsentPanel::Answer(bool accept) {
    // The choice is recorded before the service starts, so Initialize runs with the answer already
    // stored. Declining starts the service too.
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
    t.Add("OnNarration", this, &ConsentPanel::OnNarration);
}

void ConsentPanel::Reflect(sky::Fields& f) {
    f("BTN_PRIVACY", BTN_PRIVACY);
    f("NARRATION_OFFER", NARRATION_OFFER);
    f("LBL_TITLE", LBL_TITLE);
}

SKY_REGISTER_COMPONENT(ConsentPanel);
