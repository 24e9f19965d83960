/*
 * Lets the player mark boosters for the coming match and refill empty stocks with a video.
 * AdsBoost only marks a booster in used or opens the video offer; nothing is spent until OnNext,
 * which takes the marked boosters from the stock, sets the flags in MatchSetup and starts the
 * match. The order power, health, energy (0, 1, 2) is shared by Stock, used, the text lists, the
 * offers and the arrays in OnNext, so it must change in all of them together.
 */
#include "screens/BoosterDialog.h"

#include <fmt/format.h>

#include "adverts/AdsManager.h"
#include "battle/MatchSetup.h"
#include "foundation/GameConfig.h"
#include "platform/Ads.h"
#include "platform/Assets.h"
#include "platform/Fields.h"
#include "platform/Prefs.h"
#include "progress/PlayerProgress.h"
#include "screens/DialogManager.h"
#include "screens/ScreenFlow.h"

using namespace ScreenFlow;

// Returns a reference into the save data, so adding to the result changes the record itself,
// though it still has to be saved. An index other than 1 or 2 gives the power stock.
int& BoosterDialog::Stock(int i) {
    GameSaveData& s = PlayerProgress::I()->saveData;
    if (i == 1) return s.boostHp;
    if (i == 2) return s.boostKi;
    return s.boostPower;
}

bool BoosterDialog::ShouldAsk() {
    // A player who has never touched the switch has no stored value, and the default of 1 counts
    // as wanting to be asked.
    if (sky::Prefs::GetInt(kAskKey, 1) != 0) return true;
    return Stock(0) > 0 || Stock(1) > 0 || Stock(2) > 0;
}

void BoosterDialog::StartWithoutBoosters() {
    MatchSetup* gm = MatchSetup::I();
    // The flags live in MatchSetup and not in the dialog, so those of an earlier match have to be
    // cleared even though no dialog was shown.
    gm->BoostPower = gm->BoostHp = gm->BoostKi = false;
    gm->OnPlay();
}

void BoosterDialog::OnAskToggle() {
    Sound(MenuSoundIndex::CHOOSE);
    sky::Prefs::SetInt(kAskKey, sky::Prefs::GetInt(kAskKey, 1) != 0 ? 0 : 1);
    sky::Prefs::Save();
    UpdateUI();
}

void BoosterDialog::Setup(DialogParamsPtr) {
    used = {false, false, false};
    UpdateUI();
}

void BoosterDialog::UpdateUI() {
    for (int i = 0; i < 3; ++i) {
        size_t at = static_cast<size_t>(i);
        if (at < BoosterRemainText.size())
            SetText(BoosterRemainText[at], "In stock: " + std::to_string(Stock(i)));
        // USED is tested before the stock, because a marked booster is still counted in the stock
        // until OnNext.
        if (at < BoosterUseText.size())
            SetText(BoosterUseText[at], used[at]       ? "USED"
                                        : Stock(i) > 0 ? "USE"
                                                       : fmt::format("WATCH A VIDEO\nfor {0} free uses",
                                                                     GameConfig::BOOST_BONUS_TIME));
    }
    ShowSwitch(LBL_ASK, sky::Prefs::GetInt(kAskKey, 1) != 0, "ASK BEFORE EVERY FIGHT: ");
}

void BoosterDialog::AdsBoost(int boostType) {
    if (boostType < 0 || boostType > 2) return;
    boost = boostType;
    size_t at = static_cast<size_t>(boostType);
    if (used[at]) return;
    if (Stock(boostType) > 0) {
        used[at] = true;
        UpdateUI();
        return;
    }
    static constexpr const char* kOffers[] = {"Watch a video for {0} matches with 30% more damage?",
                                              "Watch a video for {0} matches with 50% more health?",
                                              "Watch a video for {0} matches that start with full KI?"};
    auto p = std::make_shared<MessageWithOptionDialogParams>();
    // The offer is picked at run time, so fmt::runtime is needed: fmt checks plain format strings
    // while compiling.
    p->msg = fmt::format(fmt::runtime(kOffers[at]), GameConfig::BOOST_BONUS_TIME);
    p->option = "WATCH";
    p->defaultOption = "NO";
    std::shared_ptr<sky::Liveness> alive = liveness();
    p->OnOptionButton = [this, alive] {
        // The offer can be answered after this dialog is gone, hence the liveness test. StartOnce
        // keeps a second tap from requesting another video until FinishOnce releases the key,
        // either in the callback or below when no video is on screen.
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
    // The video fills the stock but does not mark the booster; the player still has to tap it, and
    // AdsBoost then takes the stock branch.
    Stock(boost) += GameConfig::BOOST_BONUS_TIME;
    PlayerProgress::I()->ViewRewardedAds();
    PlayerProgress::I()->SaveGameData();
    UpdateUI();
}

void BoosterDialog::OnNext() {
    // Starts the match and spends the boosters: once per showing of the dialog.
    if (!StartOnce("play")) return;
    Sound(MenuSoundIndex::CLICK);
    MatchSetup* gm = MatchSetup::I();
    gm->BoostPower = gm->BoostHp = gm->BoostKi = false;
    // In training the flags stay false and nothing is taken from the stock, even if boosters were
    // marked.
    if (gm->gameMode != GameMode::TRAINING) {
        bool* flags[] = {&gm->BoostPower, &gm->BoostHp, &gm->BoostKi};
        GameSaveData::FightPrepaid taken;
        int32_t* counts[] = {&taken.boostPower, &taken.boostHp, &taken.boostKi};
        // With used = {true, false, true} and stocks of 2, 0 and 1, taken holds one power and one
        // energy, and only BoostPower and BoostKi are set.
        for (int i = 0; i < 3; ++i) {
            if (!used[static_cast<size_t>(i)] || Stock(i) <= 0) continue;
            *counts[i] = 1;
            *flags[i] = true;
        }
        // Spent in one write with the match they go into: once it begins they are gone for good,
        // and a run that ends before that gives them back at the next start.
        if (!taken.Empty()) PlayerProgress::I()->PrepayFight(taken);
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
    t.Add("OnAskToggle", this, &BoosterDialog::OnAskToggle);
}

void BoosterDialog::Reflect(sky::Fields& f) {
    BaseDialog::Reflect(f);
    f("BoosterRemainText", BoosterRemainText);
    f("BoosterUseText", BoosterUseText);
    f("LBL_ASK", LBL_ASK);
}

SKY_REGISTER_COMPONENT(BoosterDialog);
