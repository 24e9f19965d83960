#include "adverts/AdsManager.h"

#include "foundation/Settings.h"
#include "platform/Ads.h"
#include "platform/Assets.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "progress/DailyMissionRules.h"
#include "progress/DailyTaskType.h"
#include "progress/PlayerProgress.h"

int AdsManager::RegisterAdsAvailableCallback(std::function<void(bool)> callback) {
    int id = nextId_++;
    adsAvailableCallbacks_[id] = std::move(callback);
    return id;
}
void AdsManager::UnRegisterAdsAvailableCallback(int id) {
    adsAvailableCallbacks_.erase(id);
}
int AdsManager::RegisterOfferWallCallback(std::function<void(bool)> callback) {
    int id = nextId_++;
    offerWallCallbacks_[id] = std::move(callback);
    return id;
}
void AdsManager::UnRegisterOfferWallCallback(int id) {
    offerWallCallbacks_.erase(id);
}

void AdsManager::OnAdsAvailable(bool available) {
    auto subscribers = adsAvailableCallbacks_; // a subscriber may unsubscribe while called
    for (auto& [id, fn] : subscribers)
        if (fn) fn(available);
}
void AdsManager::OnOfferWallAvailable(bool available) {
    auto subscribers = offerWallCallbacks_;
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

namespace {
AdsManager::CardPresenter& CardPresenterSlot() {
    static AdsManager::CardPresenter presenter;
    return presenter;
}
} // namespace

void AdsManager::SetCardPresenter(CardPresenter presenter) {
    CardPresenterSlot() = std::move(presenter);
}

bool AdsManager::CanOffer(bool checkCap) {
    if (checkCap && !DailyMissionRules::UnderAdvertCap(*PlayerProgress::I())) return false;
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
    sky::Ads::SetPresenter([this](sky::Ads::Kind kind, sky::Ads::Finish shown) {
        // The daily "watch videos" mission counts every rewarded video watched to its end, from
        // whichever screen offered it, and nothing else (a spin of the wheel is not a video).
        sky::Ads::Finish finish = [kind, shown = std::move(shown)](bool completed) {
            if (completed && kind == sky::Ads::Kind::Rewarded && PlayerProgress::IsInstanceValid())
                PlayerProgress::I()->UpdateDailyMission(DailyTaskType::VIDEO_ADS, 1);
            if (shown) shown(completed);
        };
        if (const CardPresenter& present = CardPresenterSlot()) {
            present(node(), sponsorCardTemplate, kind, std::move(finish));
            return;
        }
        // No card to show: the advert ends at once as the script says it would.
        finish(kind == sky::Ads::Kind::Interstitial ||
               sky::Ads::rewardedBehaviour() == sky::Ads::RewardedBehaviour::Complete);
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
