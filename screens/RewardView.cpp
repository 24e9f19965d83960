#include "screens/RewardView.h"

#include "platform/Events.h"

#include <fmt/format.h>

#include "adverts/AdsManager.h"
#include "battle/InGameGUI.h"
#include "battle/InGameManager.h"
#include "battle/MatchSetup.h"
#include "platform/Ads.h"
#include "platform/Assets.h"
#include "platform/Fields.h"
#include "progress/DailyMissionRules.h"
#include "progress/PlayerProgress.h"
#include "screens/DialogManager.h"
#include "screens/RatingDialog.h"
#include "screens/ScreenFlow.h"
#include "screens/ScreenReader.h"
#include "screens/ViewManager.h"

using namespace ScreenFlow;

namespace {
std::string Times(int v) {
    return fmt::format("x{0}", v);
}
bool BelowCap() {
    return DailyMissionRules::UnderAdvertCap(*PlayerProgress::I());
}
} // namespace

void RewardView::Setup(ViewParamsPtr) {
    leaving_ = false;
    InGameGUI::I()->HideAll();
    PlayerProgress* dm = PlayerProgress::I();
    MatchSetup* gm = MatchSetup::I();
    // The fight's counts and the reward it pays: one write, so a run that ends before the claim has
    // the reward paid at the next start.
    PlayerProgress::Commit commit(*dm);
    SetText(LBL_VESKE, std::to_string(dm->vesk()));
    if (gm->p2Human) {
        // Two people on one machine: the winner is named, nothing is paid and no mission counts
        // (one of them could let the other win fight after fight for the reward).
        if (LBL_TITLE && LBL_TITLE->minFontSize <= 0) LBL_TITLE->minFontSize = 24; // one line
        SetText(LBL_TITLE, gm->isWin ? "PLAYER 1 WINS" : "PLAYER 2 WINS");
        reward = bonus = 0;
        SetText(LBL_REWARD, "x0");
        SetText(LBL_BONUS, "x0");
        SetActive(BTN_CLAIM, false);
        SetActive(BTN_MAIN_MENU, true);
        SetActive(BTN_REBORN, false);
        SetActive(BTN_REBORN_DIAMOND, false);
        sky::Events::Emit("result", {{"winner", gm->isWin ? 1 : 2}, {"players", 2}});
        OnAdsRefresh(false);
        return;
    }
    if (gm->isWin) {
        if (dm->saveData.ratingCounter <= 11) {
            if (dm->saveData.ratingCounter % 3 == 0) RatingDialog::pending = true;
            dm->saveData.ratingCounter += 1;
            dm->SaveGameData();
        }
        SetText(LBL_TITLE, "YOU WIN");
        reward = 2 * gm->GetVeskeReward();
        bonus = gm->isPerfectWin ? kPerfectWinBonus : 0;
        SetText(LBL_REWARD, Times(reward));
        SetText(LBL_BONUS, Times(bonus));
        SetActive(BTN_CLAIM, true);
        SetActive(BTN_MAIN_MENU, false);
        SetActive(BTN_REBORN, false);
        SetActive(BTN_REBORN_DIAMOND, false);
        dm->OweFightReward(reward + bonus);
    } else {
        bonus = 2 * gm->totalBonus;
        reward = 2 * gm->GetVeskeReward();
        if (gm->gameMode == GameMode::SURVIVAL && reward != 0) {
            SetText(LBL_TITLE, "RESULT");
            SetText(LBL_REWARD, Times(reward));
            SetText(LBL_BONUS, Times(bonus));
            SetActive(BTN_CLAIM, true);
            SetActive(BTN_MAIN_MENU, false);
            SetActive(BTN_REBORN, false);
            SetActive(BTN_REBORN_DIAMOND, false);
            dm->OweFightReward(reward + bonus);
        } else {
            SetText(LBL_TITLE, "DEFEAT");
            SetText(LBL_REWARD, "x0");
            SetText(LBL_BONUS, "x0");
            SetActive(BTN_CLAIM, false);
            SetActive(BTN_MAIN_MENU, true);
            bool canRevive = InGameManager::I()->RebornCounter < InGameManager::sMaxReborn;
            SetActive(BTN_REBORN, canRevive);
            SetActive(BTN_REBORN_DIAMOND, canRevive);
        }
    }
    DailyMissionRules::CountFight(*dm, static_cast<int>(gm->gameMode));
    OnAdsRefresh(false);
}

void RewardView::OnEnable() {
    // The callback holds this view's pointer, so OnDisable has to unregister it.
    adsSubscription_ = AdsManager::I()->RegisterAdsAvailableCallback([this](bool a) { OnAdsRefresh(a); });
}

void RewardView::OnDisable() {
    // Zero means no subscription. The instance check covers a shutdown in which the service has
    // gone first.
    if (adsSubscription_ && AdsManager::IsInstanceValid())
        AdsManager::I()->UnRegisterAdsAvailableCallback(adsSubscription_);
    adsSubscription_ = 0;
}

void RewardView::OnAdsRefresh(bool) {
    // Drawn from what the service says now, whatever the event carried.
    if (!BTN_REBORN) return;
    SetGray(BTN_REBORN->GetComponent<sky::Image>(), !sky::Ads::IsRewardedVideoReady());
}

void RewardView::PayAndLeave(int amount) {
    if (leaving_) return;
    leaving_ = true;
    PlayerProgress::I()->ClaimFightReward(amount);
    bool guided = MatchSetup::I()->guidedFight;
    MatchSetup::I()->ClearToMenu();
    // After the guided first fight the player has not chosen a mode yet: home, not the mode screen.
    if (guided) MatchSetup::I()->defaultViewIndex = ViewIndex::MenuView;
    InGameManager::I()->ChangeScene();
}

void RewardView::OnClaim() {
    Sound(MenuSoundIndex::CLICK);
    if (leaving_) return;
    int total = reward + bonus;
    if (!BelowCap() || !sky::Ads::IsRewardedVideoReady()) {
        PayAndLeave(total);
        return;
    }
    auto p = std::make_shared<MessageWithOptionDialogParams>();
    p->msg = fmt::format("You won {0} Vesk. Watch a video to double it to {1} Vesk?", total, 2 * total);
    p->option = "Watch";
    p->defaultOption = "Claim";
    p->OnBackButton = [this, total] { PayAndLeave(total); };
    p->OnOptionButton = [this] {
        // One video for the doubled reward at a time; a video closed early lets the player try again.
        if (!StartOnce("double")) return;
        sky::Ads::ShowRewardedVideo([this](bool completed) {
            FinishOnce("double");
            ClaimReward(completed);
        });
        if (!sky::Ads::IsShowing()) FinishOnce("double");
    };
    DialogManager::Show(DialogIndex::MessageWithOptionDialog, p);
}

void RewardView::ClaimReward(bool completed) {
    // Closed early: nothing happens and the player may claim again.
    if (completed) PayAndLeave(2 * (reward + bonus));
}

void RewardView::OnMainMenu() {
    if (leaving_) return;
    leaving_ = true;
    // The button says where it goes: the main menu, with nothing in between.
    Sound(MenuSoundIndex::CLICK);
    PlayerProgress::I()->ForgoFightReward();
    MatchSetup::I()->ClearToMenu();
    // After an online fight the online screen comes back (fight again or leave).
    if (!MatchSetup::I()->onlineMatch) MatchSetup::I()->defaultViewIndex = ViewIndex::MenuView;
    InGameManager::I()->ChangeScene();
}

void RewardView::OnRebornDiamond() {
    // One revive per defeat, whichever button pays for it; the latch is let go when the screen
    // comes up again after the next fight.
    if (leaving_ || !StartOnce("revive")) return;
    if (PlayerProgress::I()->diamond() >= kRebornPrice) {
        // Paid in one write with the revive it buys: until the revived fight begins, a run that
        // ends gives the diamonds back at the next start.
        PlayerProgress::I()->PrepayFight({.diamond = kRebornPrice});
        ViewManager::SwitchView(ViewIndex::EmptyView);
        InGameManager::I()->Reborn();
    } else {
        FinishOnce("revive");
        int have = PlayerProgress::I()->diamond();
        DialogManager::ShowMessage(fmt::format("A revive costs {0} diamonds. You have {1}: {2} more needed.",
                                               kRebornPrice, have, kRebornPrice - have));
    }
}

void RewardView::OnReborn() {
    // The latch is just read here and taken once a video is ready, so the "no advert" message
    // needs no release.
    if (leaving_ || IsRunning("revive")) return;
    if (BelowCap() && sky::Ads::IsRewardedVideoReady()) {
        StartOnce("revive");
        ViewManager::SwitchView(ViewIndex::EmptyView);
        if (sky::Ads::IsRewardedVideoReady())
            sky::Ads::ShowRewardedVideo([this](bool completed) { RebornAds(completed); });
    } else {
        DialogManager::ShowMessage(kAdsNotAvailable);
    }
}

void RewardView::RebornAds(bool completed) {
    if (!completed) {
        OnMainMenu();
        return;
    }
    PlayerProgress* dm = PlayerProgress::I();
    {
        PlayerProgress::Commit commit(*dm); // the advert and the mission count it made: one write
        dm->ViewRewardedAds();
    }
    InGameManager::I()->Reborn();
}

void RewardView::OnReplay() {
    Sound(MenuSoundIndex::CLICK);
    if (leaving_) return;
    leaving_ = true;
    PlayerProgress::I()->ForgoFightReward(); // a new match instead of the claim
    if (MatchSetup::I()->gameMode == GameMode::VERSUS)
        MatchSetup::I()->ResetVersusMatch();
    else
        MatchSetup::I()->ResetNewMatch();
    InGameManager::I()->ChangeScene();
}

void RewardView::BindHandlers(HandlerTable& t) {
    t.Add("OnClaim", this, &RewardView::OnClaim);
    t.Add("OnMainMenu", this, &RewardView::OnMainMenu);
    t.Add("OnReborn", this, &RewardView::OnReborn);
    t.Add("OnRebornDiamond", this, &RewardView::OnRebornDiamond);
    t.Add("OnReplay", this, &RewardView::OnReplay);
}

void RewardView::Reflect(sky::Fields& f) {
    View::Reflect(f);
    f("LBL_TITLE", LBL_TITLE);
    f("LBL_VESKE", LBL_VESKE);
    f("LBL_REWARD", LBL_REWARD);
    f("LBL_BONUS", LBL_BONUS);
    f("BTN_CLAIM", BTN_CLAIM);
    f("BTN_MAIN_MENU", BTN_MAIN_MENU);
    f("BTN_REBORN", BTN_REBORN);
    f("BTN_REBORN_DIAMOND", BTN_REBORN_DIAMOND);
}

void RewardView::OnBalanceChanged() {
    SetText(LBL_VESKE, std::to_string(PlayerProgress::I()->vesk()));
}

std::string RewardView::SpokenSummary() const {
    return ScreenReader::Join(
        {{"", LBL_TITLE}, {"reward", LBL_REWARD}, {"bonus", LBL_BONUS}, {"Vesk", LBL_VESKE}});
}

SKY_REGISTER_COMPONENT(RewardView);
