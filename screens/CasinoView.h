// The prize wheel: eight segments picked by weighted chance, a free spin every 15 minutes, bought
// spins for 10 diamonds (or 30 Vesk while the free one cools down) and spins for a video. One
// segment may hold a fighter the player does not own yet.
#pragma once
#include <string>
#include <vector>

#include "platform/Routine.h"
#include "platform/UI.h"
#include "screens/View.h"

enum class CasinoRewardType : int { VESKE = 0, DIAMOND = 1, FIGHTER = 2, NUM = 3 };

class CasinoView : public View {
public:
    enum class SpinType : int { FreeSpin = 0, DiamondSpin = 1, VideoSpin = 2, VesskSpin = 3 };
    struct CasinoRewardConfig {
        CasinoRewardType type = CasinoRewardType::VESKE;
        int amount = 0;
        int chance = 0; // weight out of TotalChance
    };

    static constexpr int SpinPrice = 10;     // diamonds per bought spin
    static constexpr int VeskSpinPrice = 30; // Vesk per spin while the free one cools down
    static constexpr int TotalChance = 100000;
    static constexpr float SpinTime = 5.5f;
    // The wheel in use, shared by every instance until its fighter prize is won.
    static inline std::vector<CasinoRewardConfig> sConfigReward;
    static const std::vector<CasinoRewardConfig>& WithFighterTable();
    static const std::vector<CasinoRewardConfig>& WithoutFighterTable();
    // The segment a roll r in [0, TotalChance) lands on: the first whose weight exceeds what is
    // left of r after the weights before it.
    static int PickSegment(const std::vector<CasinoRewardConfig>& table, int r);

    // Icons by CasinoRewardType (Vesk, diamond): the art drawn on a segment.
    std::vector<std::string> RewardImageSprites;
    sky::Text* veske = nullptr;
    sky::Text* diamond = nullptr;
    sky::Node* RotateObject = nullptr;
    std::vector<sky::Image*> RewardImages; // one per segment
    std::vector<sky::Text*> RewardTexts;
    sky::Button* FreeButton = nullptr;
    sky::Button* BuyButton = nullptr;
    sky::Button* AdsButton = nullptr;
    sky::Text* FreeText = nullptr;
    sky::Text* FreeCooldownText = nullptr;
    sky::Text* VeskText = nullptr;
    sky::Text* BuyText = nullptr;
    sky::Text* AdsText = nullptr;
    bool isSpinning = false;
    int heroReward = -1; // fighter row of the fighter prize, -1 when the wheel has none
    int rewardAmount = 0;
    CasinoRewardType rewardType = CasinoRewardType::VESKE;
    int lastSegment = -1; // the segment the last spin stopped on

    void Setup(ViewParamsPtr viewParams) override;
    bool PreWalkIn() override;
    void WalkedIn() override;
    bool PreWalkOut() override;
    void WalkedOut() override;

    void FreeSpin();
    void BuySpin();
    void AdsSpin();
    void OnBack();

    void TryGenerateRewards();
    void UpdateUI();
    void OnBalanceChanged() override { UpdateUI(); }
    void RequestSpin(int spinType);
    sky::Routine CasinoCountdown();
    sky::Routine CRGetReward(CasinoRewardType type, int amount);
    sky::Routine CheckForAdsLoop();
    void GetCasinoReward(bool completed);
    void GetCasinoReward(CasinoRewardType type, int amount);
    // The fighter the wheel's fighter segment gives ("" when there is none).
    std::string PrizeFighterName() const;
    void CheckForAds();
    static std::string TimeToString(int time);
    static double SecondsSinceFreeSpin();

    void BindHandlers(HandlerTable& t) override;
    void Reflect(sky::Fields& f) override;

private:
    void OnBecameActive();
    void ShowSegments();
    void ShowFreeCaption();
    bool prizePending_ = false; // a segment was drawn and its prize is not settled yet
    bool offerOpen_ = false;    // the double-prize offer is on screen
};
