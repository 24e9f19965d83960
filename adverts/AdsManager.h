// The game's side of the advertising service: the availability event screens redraw on, the
// start-up of the service (the consent panel, the sponsor card that presents adverts), and the
// rewarded-video pattern every offer follows.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "foundation/SingletonMono.h"
#include "platform/Ads.h"

class AdsManager : public SingletonMono<AdsManager> {
public:
    enum class AdsVideoEndError : int32_t { UserCancel = 0, None = 1 };

    bool AutoRequestVideo = true; // kept for the service hookup; nothing reads it

    // Subscribers of the availability events; Register returns the id UnRegister takes.
    int RegisterAdsAvailableCallback(std::function<void(bool)> callback);
    void UnRegisterAdsAvailableCallback(int id);
    int RegisterOfferWallCallback(std::function<void(bool)> callback);
    void UnRegisterOfferWallCallback(int id);
    void OnAdsAvailable(bool available);
    void OnOfferWallAvailable(bool available);

    // The rewarded-video pattern. Checks the daily cap (when `checkCap`) and that a video is
    // ready; if not, shows "Ads not available! Please come back later!" and returns false.
    // Otherwise plays the video; `onResult` gets the completion flag. Counting the video and
    // granting the reward stay with the offer, which knows what it pays.
    static bool OfferRewardedVideo(bool checkCap, std::function<void(bool completed)> onResult);
    // Whether an offer may be made now (ready and, when `checkCap`, below the daily cap).
    static bool CanOffer(bool checkCap);
    // How the player is told that no video can be offered now; the screens install it.
    static void SetNotAvailableNotice(std::function<void()> notice);
    // What shows the card that presents an advert (made under `parent` from `templatePath`, calling
    // `finish` once); the screens install it.
    using CardPresenter = std::function<void(sky::Node* parent, const std::string& templatePath,
                                             sky::Ads::Kind kind, sky::Ads::Finish finish)>;
    static void SetCardPresenter(CardPresenter presenter);
    static void ShowInterstitial();
    // The consent question or an advert covers the screen: the back key belongs to it, not to the
    // screen beneath (which must not open its own dialog under the cover).
    static bool CoversScreen();

    // The card template that presents adverts, and the consent panel of the first start.
    std::string sponsorCardTemplate = "UI/SponsorCard";
    std::string consentPanelTemplate = "UI/ConsentPanel";

    void Reflect(sky::Fields& f) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::map<int, std::function<void(bool)>> adsAvailableCallbacks_;
    std::map<int, std::function<void(bool)>> offerWallCallbacks_;
    int nextId_ = 1;
    sky::Ref<sky::Node> consentPanel_; // while the question is open
};
