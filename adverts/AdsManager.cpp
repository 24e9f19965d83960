#include "adverts/AdsManager.h"

#include "adverts/SponsorCard.h"
#include "foundation/Settings.h"
#include "platform/Ads.h"
#include "platform/Assets.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "progress/DailyMissionRules.h"
#include "progress/DataManager.h"

int AdsManager::RegisterAdsAvailableCallback(std::function<void(bool)> callback) {
    int id = nextId_++;
    OnAdsVideoAvaiable[id] = std::move(callback);
    return id;
}
void AdsManager::UnRegisterAdsAvailableCallback(int id) {
    OnAdsVideoAvaiable.erase(id);
}
int AdsManager::RegisterOfferWallCallback(std::function<void(bool)> callback) {
    int id = nextId_++;
    OnOfferRewardAvaiable[id] = std::move(callback);
    return id;
}
void AdsManager::UnRegisterOfferWallCallback(int id) {
    OnOfferRewardAvaiable.erase(id);
}

void AdsManager::OnAdsAvailable(bool available) {
    auto subscribers = OnAdsVideoAvaiable; // a subscriber may unsubscribe while called
    for (auto& [id, fn] : subscribers)
        if (fn) fn(available);
}
void AdsManager::OnOfferWallAvailable(bool available) {
    auto subscribers = OnOfferRewardAvaiable;
    for (auto& [id, fn] : subscribers)
        if (fn) fn(available);
}

namespace {
std::function<void()>& NotAvailableNotice() {
    static std::function<void()> notice;
    return notice;
}
} // namespace

void AdsManager::SetNotAvailableNotice(std::function<void()> notice) {
    NotAvailableNotice() = std::move(notice);
}

bool AdsManager::CanOffer(bool checkCap) {
    if (checkCap && !DailyMissionRules::UnderAdvertCap(*DataManager::I())) return false;
    return sky::Ads::IsRewardedVideoReady();
}

bool AdsManager::OfferRewardedVideo(bool checkCap, std::function<void(bool completed)> onResult) {
    if (!CanOffer(checkCap)) {
        if (NotAvailableNotice()) NotAvailableNotice()();
        return false;
    }
    sky::Ads::ShowRewardedVideo(std::move(onResult));
    return true;
}

void AdsManager::ShowInterstitial() {
    sky::Ads::ShowInterstitial();
}

void AdsManager::Reflect(sky::Fields& f) {
    f("AutoRequestVideo", AutoRequestVideo);
    f("sponsorCardTemplate", sponsorCardTemplate);
    f("consentPanelTemplate", consentPanelTemplate);
}

void AdsManager::Awake() {
    SingletonMono<AdsManager>::Awake();
    sky::Ads::SetAvailable(Settings::adsAvailable);
}

void AdsManager::Start() {
    // The card and the consent panel hang under this manager, which lives for the whole run, so
    // they stay over every scene.
    sky::Ads::SetPresenter([this](sky::Ads::Kind kind, sky::Ads::Finish finish) {
        SponsorCard::Present(node(), sponsorCardTemplate, kind, std::move(finish));
    });
    if (sky::Ads::ConsentRecorded()) {
        sky::Ads::Initialize();
        return;
    }
    auto panel = sky::Assets::Instantiate(consentPanelTemplate, node());
    if (panel.ok()) consentPanel_ = sky::Ref<sky::Node>(panel.value());
    if (!panel.ok()) {
        // Without the panel nobody can answer: ask nothing and serve no adverts this run.
        // Instantiate has logged the error, naming the file.
    }
}

bool AdsManager::CoversScreen() {
    if (sky::Ads::IsShowing()) return true;
    sky::Node* panel = IsInstanceValid() ? I()->consentPanel_.get() : nullptr;
    return panel && !panel->IsDestroyed() && panel->activeInHierarchy();
}

void AdsManager::OnDestroy() {
    // The presenter draws under this manager's node; it must not outlive it.
    sky::Ads::SetPresenter(nullptr);
}

SKY_REGISTER_COMPONENT(AdsManager);
