#include "screens/SponsorCard.h"

#include <cmath>

#include "adverts/AdsManager.h"
#include "foundation/ConfigFighter.h"
#include "foundation/ConfigTables.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Input.h"
#include "platform/Log.h"

namespace {
sky::Ref<sky::Node> gCard;
} // namespace

// The advertising side presents its adverts on this card.
static const bool cardPresenterInstalled = (AdsManager::SetCardPresenter(&SponsorCard::Present), true);

void SponsorCard::Present(sky::Node* parent, const std::string& templatePath, sky::Ads::Kind kind,
                          sky::Ads::Finish finish) {
    SponsorCard* card = gCard ? gCard->GetComponent<SponsorCard>() : nullptr;
    if (!card) {
        auto made = sky::Assets::Instantiate(templatePath, parent);
        if (!made.ok()) {
            // Instantiate has logged the error, naming the file.
            // No card to show: the advert ends at once as the script says it would.
            finish(kind == sky::Ads::Kind::Interstitial ||
                   sky::Ads::rewardedBehaviour() == sky::Ads::RewardedBehaviour::Complete);
            return;
        }
        gCard = made.value();
        card = made.value()->GetComponent<SponsorCard>();
        if (!card) {
            sky::Log::Error("[Ads] " + templatePath + " has no SponsorCard");
            finish(false);
            return;
        }
        for (auto& e : BindLayoutHandlers(made.value(), sky::Assets::PathFor(templatePath, ".json")))
            sky::Log::Error("[Ads] " + e);
    }
    card->Begin(kind, std::move(finish));
}

void SponsorCard::Begin(sky::Ads::Kind kind, sky::Ads::Finish finish) {
    kind_ = kind;
    finish_ = std::move(finish);
    countdownDone_ = false;
    node()->SetActive(true);
    node()->SetAsLastSibling();
    // The roster takes turns on the card.
    auto& table = ConfigTables::configFighter;
    if (table && table->Count() > 0) {
        const ConfigFighterRecord* rec = table->At(shownFighter_ % table->Count());
        ++shownFighter_;
        if (portrait) portrait->Show(rec->image, rec->DisplayName());
        if (LBL_TAGLINE) LBL_TAGLINE->text = rec->DisplayName() + " is waiting for you in the arena";
    }
    if (LBL_TITLE) LBL_TITLE->text = kind == sky::Ads::Kind::Rewarded ? "SPONSORED VIDEO" : "SPONSORED";
    if (LBL_CLOSE) LBL_CLOSE->text = kind == sky::Ads::Kind::Rewarded ? "SKIP" : "CLOSE";
    StopRoutine("Countdown");
    StartRoutine("Countdown", Countdown());
}

sky::Routine SponsorCard::Countdown() {
    float total = kind_ == sky::Ads::Kind::Rewarded ? rewardedSeconds : interstitialSeconds;
    bool unattended = sky::Ads::Unattended();
    bool skip = kind_ == sky::Ads::Kind::Rewarded &&
                sky::Ads::rewardedBehaviour() == sky::Ads::RewardedBehaviour::Skip;
    float elapsed = 0;
    while (elapsed < total) {
        if (LBL_COUNTDOWN) {
            int left = static_cast<int>(std::ceil(total - elapsed));
            LBL_COUNTDOWN->text = kind_ == sky::Ads::Kind::Rewarded ? "Reward in " + std::to_string(left)
                                                                    : "Closes in " + std::to_string(left);
        }
        float step = 1;
        if (unattended && skip && elapsed + step > skipAfterSeconds) step = skipAfterSeconds - elapsed;
        if (step > 0) co_await sky::WaitForSeconds(step);
        elapsed += step;
        if (unattended && skip && elapsed >= skipAfterSeconds) {
            Close(false);
            co_return;
        }
    }
    countdownDone_ = true;
    if (LBL_COUNTDOWN) LBL_COUNTDOWN->text = kind_ == sky::Ads::Kind::Rewarded ? "Reward earned!" : "";
    if (LBL_CLOSE) LBL_CLOSE->text = kind_ == sky::Ads::Kind::Rewarded ? "CLAIM" : "CLOSE";
    // An interstitial closes itself when its countdown ends, as its countdown says.
    if (unattended || kind_ == sky::Ads::Kind::Interstitial) Close(true);
}

void SponsorCard::Update() {
    // The back key closes the card first, as its close button would (a video closed early is not
    // watched); the screen beneath does not see it.
    if (finish_ && sky::Input::GetBackKeyDown()) OnClose();
}

void SponsorCard::OnClose() {
    // Closing a video before its countdown ends means it was not watched.
    Close(kind_ == sky::Ads::Kind::Interstitial || countdownDone_);
}

void SponsorCard::Close(bool completed) {
    if (!finish_) return;
    StopRoutine("Countdown");
    auto finish = std::move(finish_);
    finish_ = nullptr;
    node()->SetActive(false);
    finish(completed);
}

void SponsorCard::BindHandlers(HandlerTable& t) {
    t.Add("OnClose", this, &SponsorCard::OnClose);
}

void SponsorCard::Reflect(sky::Fields& f) {
    f("LBL_TITLE", LBL_TITLE);
    f("LBL_COUNTDOWN", LBL_COUNTDOWN);
    f("LBL_TAGLINE", LBL_TAGLINE);
    f("LBL_CLOSE", LBL_CLOSE);
    f("portrait", portrait);
    f("rewardedSeconds", rewardedSeconds);
    f("interstitialSeconds", interstitialSeconds);
    f("skipAfterSeconds", skipAfterSeconds);
}

SKY_REGISTER_COMPONENT(SponsorCard);
