// The full-screen card that presents an advert: one of the game's own fighters, a countdown and
// a close button. A rewarded video counts as watched only when closed after its countdown; an
// unattended card (headless runs, or a script chose the outcome) closes itself.
#pragma once
#include <string>

#include "foundation/FighterPortrait.h"
#include "foundation/HandlerTable.h"
#include "platform/Ads.h"
#include "platform/UI.h"

class SponsorCard : public sky::Component, public HandlerHost {
public:
    sky::Text* LBL_TITLE = nullptr;
    sky::Text* LBL_COUNTDOWN = nullptr;
    sky::Text* LBL_TAGLINE = nullptr;
    sky::Text* LBL_CLOSE = nullptr;
    FighterPortrait* portrait = nullptr;
    float rewardedSeconds = 5;
    float interstitialSeconds = 3;
    float skipAfterSeconds = 1; // when a script skips a video, the card closes this early

    // Shows the card (one instance, made under `parent` on first use) and calls `finish` once.
    static void Present(sky::Node* parent, const std::string& templatePath, sky::Ads::Kind kind,
                        sky::Ads::Finish finish);
    void OnClose();
    void Update() override;

    void BindHandlers(HandlerTable& t) override;
    void Reflect(sky::Fields& f) override;

private:
    void Begin(sky::Ads::Kind kind, sky::Ads::Finish finish);
    void Close(bool completed);
    sky::Routine Countdown();
    sky::Ads::Kind kind_ = sky::Ads::Kind::Rewarded;
    sky::Ads::Finish finish_;
    bool countdownDone_ = false;
    int shownFighter_ = 0;
};
