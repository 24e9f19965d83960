// The result screen of the battle scene: the outcome and the Vesk earned; claim (doubled by a
// video), leave for the menu, or revive the player's fighter for diamonds or a video.
#pragma once
#include "platform/UI.h"
#include "screens/View.h"

class RewardView : public View {
public:
    sky::Text* LBL_TITLE = nullptr;
    sky::Text* LBL_VESKE = nullptr;
    sky::Text* LBL_REWARD = nullptr;
    sky::Text* LBL_BONUS = nullptr;
    sky::Node* BTN_CLAIM = nullptr;
    sky::Node* BTN_MAIN_MENU = nullptr;
    sky::Node* BTN_REBORN = nullptr;
    sky::Node* BTN_REBORN_DIAMOND = nullptr;
    int reward = 0;
    int bonus = 0;

    static constexpr int kRebornPrice = 5;
    static constexpr int kPerfectWinBonus = 10;

    void Setup(ViewParamsPtr viewParams) override;
    void OnBalanceChanged() override;
    std::string SpokenSummary() const override;
    void OnEnable() override;
    void OnDisable() override;

    void OnClaim();
    void OnMainMenu();
    void OnReborn();
    void OnRebornDiamond();
    void OnReplay();
    void ClaimReward(bool completed);
    void RebornAds(bool completed);
    void OnAdsRefresh(bool available);

    void BindHandlers(HandlerTable& t) override;
    void Reflect(sky::Fields& f) override;

private:
    void PayAndLeave(int amount);
    int adsSubscription_ = 0;
    bool leaving_ = false; // paid and on the way out: a second tap must not pay again
};
