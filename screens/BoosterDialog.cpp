#include "screens/BoosterDialog.h"

#include <fmt/format.h>

#include "adverts/AdsManager.h"
#include "battle/GameManager.h"
#include "foundation/GameConfig.h"
#include "platform/Ads.h"
#include "platform/Assets.h"
#include "platform/Fields.h"
#include "progress/DataManager.h"
#include "screens/DialogManager.h"
#include "screens/ScreenFlow.h"

using namespace ScreenFlow;

int& BoosterDialog::Stock(int i) {
    GameSaveData& s = DataManager::I()->saveData;
    if (i == 1) return s.boostHp;
    if (i == 2) return s.boostKi;
    return s.boostPower;
}

void BoosterDialog::Setup(DialogParamsPtr) {
    mUsed = {false, false, false};
    UpdateUI();
}

void BoosterDialog::UpdateUI() {
    for (int i = 0; i < 3; ++i) {
        size_t at = static_cast<size_t>(i);
        if (at < BoosterRemainText.size())
            SetText(BoosterRemainText[at], "Remain: " + std::to_string(Stock(i)));
        if (at < BoosterUseText.size())
            SetText(BoosterUseText[at], mUsed[at]      ? "USED"
                                        : Stock(i) > 0 ? "USE"
                                                       : "WATCH ADS\nFor Free Booster");
    }
}

void BoosterDialog::AdsBoost(int boostType) {
    if (boostType < 0 || boostType > 2) return;
    boost = boostType;
    size_t at = static_cast<size_t>(boostType);
    if (mUsed[at]) return;
    if (Stock(boostType) > 0) {
        mUsed[at] = true;
        UpdateUI();
        return;
    }
    static constexpr const char* kOffers[] = {"Watch ads to boost 30% DMG for {0} matchs!!",
                                              "Watch ads to boost 50% HP for {0} matchs!!",
                                              "Watch ads to have FULL KI for {0} matchs!!"};
    auto p = std::make_shared<MessageWithOptionDialogParams>();
    p->msg = fmt::format(fmt::runtime(kOffers[at]), GameConfig::BOOST_BONUS_TIME);
    p->option = "Watch";
    p->defaultOption = "No";
    std::shared_ptr<sky::Liveness> alive = liveness();
    p->OnOptionButton = [this, alive] {
        if (!alive->alive || !StartOnce("boostVideo")) return;
        bool playing = AdsManager::OfferRewardedVideo(true, [this, alive](bool completed) {
            if (!alive->alive) return;
            FinishOnce("boostVideo");
            WatchVideoForBoost(completed);
        });
        if (!playing || !sky::Ads::IsShowing()) FinishOnce("boostVideo");
    };
    DialogManager::Show(DialogIndex::MessageWithOptionDialog, p);
}

void BoosterDialog::WatchVideoForBoost(bool completed) {
    if (!completed) return;
    Stock(boost) += GameConfig::BOOST_BONUS_TIME;
    DataManager::I()->ViewRewardedAds();
    DataManager::I()->SaveGameData();
    UpdateUI();
}

void BoosterDialog::OnNext() {
    // Starts the match and spends the boosters: once per showing of the dialog.
    if (!StartOnce("play")) return;
    Sound(MenuSoundIndex::CLICK);
    GameManager* gm = GameManager::I();
    gm->BoostPower = gm->BoostHp = gm->BoostKi = false;
    if (gm->gameMode != GameMode::TRAINING) {
        bool* flags[] = {&gm->BoostPower, &gm->BoostHp, &gm->BoostKi};
        bool spent = false;
        for (int i = 0; i < 3; ++i) {
            if (!mUsed[static_cast<size_t>(i)] || Stock(i) <= 0) continue;
            Stock(i) -= 1;
            *flags[i] = true;
            spent = true;
        }
        // The stock just spent must survive the match even if the run ends there.
        if (spent) DataManager::I()->SaveGameData();
    }
    gm->OnPlay();
    DialogManager::Hide(this);
}

void BoosterDialog::OnBack() {
    Sound(MenuSoundIndex::CLICK);
    DialogManager::Hide(this);
}

void BoosterDialog::BindHandlers(HandlerTable& t) {
    t.Add("AdsBoost", this, &BoosterDialog::AdsBoost);
    t.Add("OnNext", this, &BoosterDialog::OnNext);
    t.Add("OnBack", this, &BoosterDialog::OnBack);
}

void BoosterDialog::Reflect(sky::Fields& f) {
    BaseDialog::Reflect(f);
    f("BoosterRemainText", BoosterRemainText);
    f("BoosterUseText", BoosterUseText);
}

SKY_REGISTER_COMPONENT(BoosterDialog);
