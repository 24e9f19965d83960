// The home screen of the menu scene: starts the game flow, opens the shop, casino, tutorial and
// settings, hosts the daily-missions panel and shows the login-bonus and free-spin badges.
#pragma once
#include <string>

#include "platform/UI.h"
#include "screens/DailyTaskPanel.h"
#include "screens/View.h"

class MenuView : public View {
public:
    DailyTaskPanel* OBJ_DAILY_TASK_PANEL = nullptr;
    sky::Node* OBJ_DAILY_TASK_NOTE = nullptr;
    sky::Text* LBL_DAILY_LOGIN_TIME = nullptr;
    sky::Node* OBJ_DAILY_LOGIN_NOTE = nullptr;
    sky::Text* LBL_CASINO_TIME = nullptr;
    sky::Node* OBJ_CASINO_NOTE = nullptr;
    sky::Button* NOEL_GIFT = nullptr;
    sky::Text* LBL_VESKE = nullptr; // balances in the top bar
    sky::Text* LBL_DIAMOND = nullptr;
    // The selected fighter, animated in the idle pose with its aura colour, and its name.
    sky::UIPuppet* menuFighter = nullptr;
    sky::Text* LBL_FIGHTER_NAME = nullptr;
    bool dailyTaskPanelOpen = false;

    static constexpr int kDailyLoginReward = 15;
    static constexpr int kFreeDiamondReward = 5;

    void Setup(ViewParamsPtr viewParams) override;
    void Refresh() override;
    bool PreWalkIn() override;
    void WalkedIn() override;
    void WalkedOut() override;
    bool OnBackKey() override;
    std::string SpokenSummary() const override;
    void OnBalanceChanged() override { ShowBalances(); }

    void OnStartGame();
    void OnShop();
    void OnHowToPlay();
    void OnSetting();
    void OnOnline();
    void OnCasino();
    void OnDailyMission();
    void OnDailyLoginReward();
    // Free diamonds: asks first, then plays the video.
    void ShowOfferWall();
    void PlayFreeDiamondVideo();
    void OnAdsAchievement();
    void OnNoelGift();

    void CheckCasino();
    void CheckDailyLogin();
    sky::Routine CasinoCountdown();
    sky::Routine DailyLoginCountdown();
    // On the first start, once the advert question is answered: the guided first fight.
    sky::Routine GuidedFirstStart();
    static int TimeEndOfDay();
    static std::string TimeToString(int time);

    void BindHandlers(HandlerTable& t) override;
    void Reflect(sky::Fields& f) override;

private:
    void ShowBalances();
    void ShowFighter();
    static double SecondsSinceFreeSpin();
};

// A menu decoration that keeps its distance from the centre in step with the screen's shape.
class MenuIcon : public sky::Component {
public:
    void Start() override;
};
