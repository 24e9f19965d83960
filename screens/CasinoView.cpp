/*
 * Runs the prize wheel: a spin is paid for with time, vesk, diamonds or a video, the prize is
 * drawn at once, and the turning wheel only reveals it. FreeSpin, BuySpin and AdsSpin meet in
 * RequestSpin, which stores the prize as pending and turns the wheel; CRGetReward may then offer
 * to double it, and GetCasinoReward pays it and unlocks the wheel. isSpinning blocks a second spin
 * throughout, prizePending_ marks a prize not yet settled, and offerOpen_ tells PreWalkOut that
 * the doubling offer will settle it.
 */
#include "screens/CasinoView.h"

#include <cmath>

#include <fmt/format.h>

#include "adverts/AdsManager.h"
#include "foundation/ConfigFighter.h"
#include "foundation/ConfigTables.h"
#include "foundation/FighterPortrait.h"
#include "foundation/GameConfig.h"
#include "platform/Ads.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Tween.h"
#include "progress/DateTimeHelper.h"
#include "progress/PlayerProgress.h"
#include "screens/BackdropSwitch.h"
#include "screens/DialogManager.h"
#include "screens/ScreenFlow.h"
#include "screens/ViewManager.h"

using namespace ScreenFlow;

const std::vector<CasinoView::CasinoRewardConfig>& CasinoView::WithFighterTable() {
    using T = CasinoRewardType;
    // The order is the order on the wheel, 45 degrees for each entry, and the fighter must stay
    // first because TryGenerateRewards looks for it at index 0. The weights add up to 100000, so
    // the fighter's 100 is one part in a thousand.
    static const std::vector<CasinoRewardConfig> table = {
        {T::FIGHTER, 1, 100},   {T::VESKE, 30, 4800},  {T::DIAMOND, 25, 6000}, {T::VESKE, 20, 15000},
        {T::DIAMOND, 50, 2400}, {T::VESKE, 10, 50000}, {T::DIAMOND, 5, 20000}, {T::VESKE, 100, 1700},
    };
    return table;
}

const std::vector<CasinoView::CasinoRewardConfig>& CasinoView::WithoutFighterTable() {
    using T = CasinoRewardType;
    // The same vesk and diamond prizes and weights as in the other table, in another order, with
    // 100 diamonds taking over the fighter's weight of 100. The sum is again 100000.
    static const std::vector<CasinoRewardConfig> table = {
        {T::DIAMOND, 5, 20000}, {T::VESKE, 10, 50000}, {T::DIAMOND, 100, 100}, {T::VESKE, 20, 15000},
        {T::DIAMOND, 50, 2400}, {T::VESKE, 30, 4800},  {T::DIAMOND, 25, 6000}, {T::VESKE, 100, 1700},
    };
    return table;
}

// Walks the table, taking each weight off the roll until the rest fits. With the fighter table, r
// = 5000 becomes 4900 after the fighter and 100 after the 30 vesk, which is below 6000, so index 2
// wins. An empty table gives -1.
int CasinoView::PickSegment(const std::vector<CasinoRewardConfig>& table, int r) {
    for (int i = 0; i < static_cast<int>(table.size()); ++i) {
        int chance = table[static_cast<size_t>(i)].chance;
        if (r < chance) return i;
        r -= chance;
    }
    // Weights that sum to less than the roll's range: the last segment takes the rest.
    return table.empty() ? -1 : static_cast<int>(table.size()) - 1;
}

double CasinoView::SecondsSinceFreeSpin() {
    return DateTimeHelper::GetTimeNow().SecondsSince(PlayerProgress::I()->saveData.lastFreeCasino.ToLocal());
}

// Expects whole seconds, zero or more: 3725 gives 01:02:05. Hours are not wrapped at 24.
std::string CasinoView::TimeToString(int time) {
    return fmt::format("{:02}:{:02}:{:02}", time / 3600, (time / 60) % 60, time % 60);
}

void CasinoView::TryGenerateRewards() {
    auto& table = ConfigTables::configFighter;
    if (!table) return;
    PlayerProgress* dm = PlayerProgress::I();
    if (!sConfigReward.empty()) {
        // The wheel is shared across visits, but this instance may be new (the menu scene was
        // loaded again) or the fighter may have been unlocked elsewhere (a gift code): a wheel
        // whose fighter segment names nobody, or an owned fighter, is drawn again.
        bool hasFighter = sConfigReward[0].type == CasinoRewardType::FIGHTER;
        const ConfigFighterRecord* hero = table->At(heroReward);
        // A wheel without a fighter segment is kept as it is; one with a fighter is kept only
        // while heroReward names a fighter the player does not own.
        if (!hasFighter || (hero && !dm->IsUnlockCharacter(hero->name))) return;
        sConfigReward.clear();
        heroReward = -1;
    }
    // Searches from the end of the table, so the last matching fighter becomes the prize.
    // heroReward is written only on a match, so it must be -1 before the search; an old index
    // would bring up the fighter table for a fighter already won.
    for (int i = table->Count() - 1; i >= 0; --i) {
        const ConfigFighterRecord* rec = table->At(i);
        if (rec->unlock_price >= 1 && !dm->IsUnlockCharacter(rec->name) &&
            rec->price_type != CurrencyType::DIAMOND) {
            heroReward = i;
            break;
        }
    }
    sConfigReward = heroReward >= 0 ? WithFighterTable() : WithoutFighterTable();
}

void CasinoView::OnBecameActive() {
    TryGenerateRewards();
    if (SecondsSinceFreeSpin() >= GameConfig::CASINO_TIME_COOLDOWN) {
        ShowFreeCaption();
    } else {
        StopRoutine("CasinoCountdown");
        StartRoutine("CasinoCountdown", CasinoCountdown());
    }
    // Stopping by name before starting leaves one loop running, however often the view is opened.
    StopRoutine("CheckForAds");
    StartRoutine("CheckForAds", CheckForAdsLoop());
}

void CasinoView::ShowFreeCaption() {
    SetActive(FreeText ? FreeText->node() : nullptr, true);
    SetActive(FreeCooldownText ? FreeCooldownText->node() : nullptr, false);
    SetActive(VeskText ? VeskText->node() : nullptr, false);
}

// Whether a video is ready can change at any moment, so the screen is refreshed every two seconds
// to keep the video button's look current.
sky::Routine CasinoView::CheckForAdsLoop() {
    for (;;) {
        CheckForAds();
        co_await sky::WaitForSeconds(2);
    }
}

void CasinoView::CheckForAds() {
    UpdateUI();
}

void CasinoView::Setup(ViewParamsPtr) {
    // Has to come before ShowSegments, because it fills sConfigReward, from which the segments are
    // drawn.
    OnBecameActive();
    ShowSegments();
    SetText(BuyText, "x" + std::to_string(SpinPrice));
    SetText(VeskText, "x" + std::to_string(VeskSpinPrice));
    UpdateUI();
}

void CasinoView::ShowSegments() {
    auto& table = ConfigTables::configFighter;
    // Segment i uses image i and text i; where the layout has fewer widgets than the table has
    // entries, the missing ones are skipped.
    for (size_t i = 0; i < sConfigReward.size(); ++i) {
        const CasinoRewardConfig& seg = sConfigReward[i];
        sky::Image* img = i < RewardImages.size() ? RewardImages[i] : nullptr;
        sky::Text* txt = i < RewardTexts.size() ? RewardTexts[i] : nullptr;
        if (seg.type == CasinoRewardType::FIGHTER) {
            const ConfigFighterRecord* hero = table ? table->At(heroReward) : nullptr;
            ShowFighterAvatar(img, nullptr, hero ? hero->image : std::string(), hero ? hero->name : "");
            if (img) img->preserveAspect = false;
            SetText(txt, "");
            continue;
        }
        // The type's number is the index of its icon in RewardImageSprites, so the list in the
        // layout has to follow the order of the enum.
        size_t t = static_cast<size_t>(seg.type);
        if (img) {
            if (t < RewardImageSprites.size() && sky::Assets::Exists(RewardImageSprites[t], ".png")) {
                img->SetSprite(RewardImageSprites[t]);
                // White removes the tint that the drawn coin or gem below may have left on the
                // same image.
                img->color = sky::Color::white();
            } else {
                // Without art the icon is a coin or a gem drawn in the currency's colour.
                img->sprite.clear();
                img->shape = seg.type == CasinoRewardType::DIAMOND ? sky::Image::Shape::RoundRect
                                                                   : sky::Image::Shape::Circle;
                img->color = seg.type == CasinoRewardType::DIAMOND ? sky::Color{0.36f, 0.85f, 1.0f, 1}
                                                                   : sky::Color{1.0f, 0.78f, 0.24f, 1};
            }
            img->preserveAspect = seg.type == CasinoRewardType::DIAMOND;
        }
        SetText(txt, std::to_string(seg.amount));
    }
}

void CasinoView::UpdateUI() {
    SetText(veske, std::to_string(PlayerProgress::I()->vesk()));
    SetText(diamond, std::to_string(PlayerProgress::I()->diamond()));
    // The buttons follow isSpinning only when this runs, so code that changes the flag has to be
    // followed by a call to UpdateUI.
    for (sky::Button* b : {FreeButton, BuyButton, AdsButton})
        if (b) b->interactable = !isSpinning;
    // Grey is only a look: the button can still be tapped, and AdsSpin then answers with a
    // message.
    if (AdsButton) SetGray(AdsButton->GetComponent<sky::Image>(), !sky::Ads::IsRewardedVideoReady());
}

sky::Routine CasinoView::CasinoCountdown() {
    SetActive(FreeText ? FreeText->node() : nullptr, false);
    SetActive(FreeCooldownText ? FreeCooldownText->node() : nullptr, true);
    SetActive(VeskText ? VeskText->node() : nullptr, true);
    co_await sky::WaitUntil([] { return PlayerProgress::IsInstanceValid(); });
    for (;;) {
        // Rounded, so the count starts at the full 15:00 even when the spin was a moment ago.
        int remaining =
            static_cast<int>(std::lround(GameConfig::CASINO_TIME_COOLDOWN - SecondsSinceFreeSpin()));
        // The last second before the spin is due would read "-1"; the label stops at zero.
        SetText(FreeCooldownText, "Free on " + TimeToString(remaining < 0 ? 0 : remaining));
        co_await sky::WaitForSeconds(1);
        // The loop ends on the value from before the wait, once the spin is at least half a second
        // overdue. The free caption therefore appears a little after the spin is due; FreeSpin
        // itself goes by the clock and not by the caption.
        if (remaining < 0) break;
    }
    co_await sky::NextFrame{};
    ShowFreeCaption();
    UpdateUI();
}

void CasinoView::FreeSpin() {
    if (isSpinning) return;
    PlayerProgress* dm = PlayerProgress::I();
    PlayerProgress::Commit commit(*dm); // the price or the free spin's time, and the spin's count
    // One button serves both cases: during the cooldown the spin costs VeskSpinPrice, afterwards
    // it is free and the cooldown starts again.
    if (SecondsSinceFreeSpin() < GameConfig::CASINO_TIME_COOLDOWN) {
        if (dm->vesk() < VeskSpinPrice) {
            DialogManager::ShowMessage("You don't have enough to spin the wheel.");
            return;
        }
        dm->SpendVesk(VeskSpinPrice);
        // Set before RequestSpin, which clears it again when there is nothing to draw; set
        // afterwards, it would leave the wheel locked.
        isSpinning = true;
        RequestSpin(int(SpinType::VesskSpin));
        UpdateUI();
    } else {
        isSpinning = true;
        RequestSpin(int(SpinType::FreeSpin));
        UpdateUI();
        // The new time has to be stored before CasinoCountdown starts, since the routine works out
        // the remaining time from it.
        dm->saveData.lastFreeCasino = DateTimeHelper::GetTimeNow();
        StopRoutine("CasinoCountdown");
        StartRoutine("CasinoCountdown", CasinoCountdown());
    }
    dm->SaveGameData();
}

void CasinoView::BuySpin() {
    if (isSpinning) return;
    PlayerProgress* dm = PlayerProgress::I();
    if (dm->diamond() < SpinPrice) {
        DialogManager::ShowMessage("You don't have enough to spin the wheel.");
        return;
    }
    isSpinning = true;
    PlayerProgress::Commit commit(*dm); // the price and the spin's count
    dm->SpendDiamond(SpinPrice);
    RequestSpin(int(SpinType::DiamondSpin));
    UpdateUI();
}

void CasinoView::AdsSpin() {
    if (isSpinning) return;
    if (!AdsManager::CanOffer(true)) {
        DialogManager::ShowMessage(kAdsNotAvailable);
        return;
    }
    auto p = std::make_shared<MessageWithOptionDialogParams>();
    p->msg = "Watch a video for a free spin of the wheel?";
    p->option = "Watch";
    p->defaultOption = "Back";
    std::shared_ptr<sky::Liveness> alive = liveness();
    p->OnOptionButton = [this, alive] {
        // Tested again because the offer may be answered later, when the view is gone or another
        // spin is already running.
        if (!alive->alive || isSpinning) return;
        // The wheel is locked while the video plays, so no other spin can start before its result
        // is known. A video that was not completed unlocks it without a spin.
        isSpinning = true;
        bool playing = AdsManager::OfferRewardedVideo(true, [this, alive](bool completed) {
            if (!alive->alive) return;
            if (completed) {
                RequestSpin(int(SpinType::VideoSpin));
            } else {
                isSpinning = false;
            }
            UpdateUI();
        });
        // The video went away between the offer and the tap: the wheel stays usable.
        if (!playing) isSpinning = false;
        UpdateUI();
    };
    DialogManager::Show(DialogIndex::MessageWithOptionDialog, p);
}

// Draws the prize, stores it as pending and then turns the wheel to it. The kind of spin makes no
// difference to the draw, so the argument is ignored. Callers have set isSpinning and, where there
// is a price, taken it.
void CasinoView::RequestSpin(int) {
    int r = sky::Rand().Range(0, TotalChance);
    int segment = PickSegment(sConfigReward, r);
    if (segment < 0) {
        isSpinning = false;
        return;
    }
    lastSegment = segment;
    prizePending_ = true;
    // Shifts the resting place by at most 10 degrees so the wheel does not always stop in the
    // middle. A segment is 45 degrees wide, so anything under 22.5 stays on the drawn one.
    int b = sky::Rand().Range(-10, 10);
    int c = sky::Rand().Range(12, 18);
    static constexpr sky::Ease kEases[] = {sky::Ease::OutSine,  sky::Ease::OutQuad,  sky::Ease::OutCubic,
                                           sky::Ease::OutQuart, sky::Ease::OutQuint, sky::Ease::OutExpo,
                                           sky::Ease::OutCirc};
    sky::Ease ease = kEases[sky::Rand().Range(0, 7)];
    // A copy, so the callback below pays the drawn prize whatever happens to the shared table in
    // the meantime.
    CasinoRewardConfig seg = sConfigReward[static_cast<size_t>(segment)];
    {
        // The prize is stored with the spin (and its price, when the caller's write holds it):
        // a run that ends while the wheel turns has it paid at the next start.
        PlayerProgress* dm = PlayerProgress::I();
        PlayerProgress::Commit commit(*dm);
        GameSaveData::PendingPrize prize;
        if (seg.type == CasinoRewardType::DIAMOND)
            prize.diamond = seg.amount;
        else if (seg.type == CasinoRewardType::FIGHTER)
            prize.fighter = PrizeFighterName();
        else
            prize.vesk = seg.amount;
        dm->saveData.pendingPrize = prize;
    }
    // A layout without a wheel still pays: the reward sequence starts at once.
    if (!RotateObject) {
        StartRoutine("CRGetReward", CRGetReward(seg.type, seg.amount));
        return;
    }
    sky::Vec3 e = RotateObject->localEulerAngles();
    // The wheel rests where the last spin left it; taken back into one turn so that every spin
    // runs its full turns the same way.
    e.z = std::fmod(e.z, 360.0f);
    RotateObject->setLocalEulerAngles(e);
    // For segment 3, b = 4 and c = 15 this is 135 - 4 - 5400 = -5269 degrees, which is 15 turns
    // back and a rest at 131, within segment 3 around 135.
    sky::Vec3 to{e.x, e.y, 45.0f * segment - b - 360.0f * c};
    std::shared_ptr<sky::Liveness> alive = liveness();
    sky::Tweens::Rotate(RotateObject, to, SpinTime).SetEase(ease).OnComplete([this, alive, seg] {
        if (!alive->alive) return;
        StartRoutine("CRGetReward", CRGetReward(seg.type, seg.amount));
    });
}

// Waits half a second on the result, then offers to double a vesk or diamond prize if a video can
// be offered. A fighter cannot be doubled and is paid directly. The prize is kept in rewardType
// and rewardAmount because the offer's callbacks run after this routine has ended.
sky::Routine CasinoView::CRGetReward(CasinoRewardType type, int amount) {
    rewardType = type;
    rewardAmount = amount;
    co_await sky::WaitForSeconds(0.5f);
    if (type != CasinoRewardType::FIGHTER && AdsManager::CanOffer(true)) {
        auto p = std::make_shared<MessageWithOptionDialogParams>();
        p->msg = type == CasinoRewardType::DIAMOND
                     ? fmt::format("You won {0} diamonds. Watch a video to double them to {1}?", amount,
                                   2 * amount)
                     : fmt::format("You won {0} Vesk. Watch a video to double it to {1} Vesk?", amount,
                                   2 * amount);
        p->option = "Watch";
        p->defaultOption = "Claim";
        std::shared_ptr<sky::Liveness> alive = liveness();
        // From here the answer to the offer settles the prize. The flag stays set while the video
        // plays, so that PreWalkOut does not pay the same prize as well.
        offerOpen_ = true;
        p->OnOptionButton = [this, alive] {
            bool playing = AdsManager::OfferRewardedVideo(true, [this, alive](bool completed) {
                if (alive->alive) GetCasinoReward(completed);
            });
            // No video after all: the plain prize is still the player's.
            if (!playing) {
                offerOpen_ = false;
                GetCasinoReward(rewardType, rewardAmount);
            }
        };
        p->OnBackButton = [this, alive] {
            if (!alive->alive) return;
            offerOpen_ = false;
            GetCasinoReward(rewardType, rewardAmount);
        };
        DialogManager::Show(DialogIndex::MessageWithOptionDialog, p);
    } else {
        GetCasinoReward(type, amount);
    }
}

// Settles the prize after the doubling video: 25 diamonds become 50 when it was watched to the
// end. The overload with a type and an amount does the paying.
void CasinoView::GetCasinoReward(bool completed) {
    offerOpen_ = false;
    if (completed) {
        GetCasinoReward(rewardType, 2 * rewardAmount);
    } else {
        // The video was closed early: no prize, now or at the next start.
        PlayerProgress::I()->saveData.pendingPrize.reset();
        PlayerProgress::I()->SaveGameData();
        prizePending_ = false;
        isSpinning = false;
        UpdateUI();
    }
}

// Both the stored prize and the payment take the name from heroReward, so that index must not
// change between the draw and the payout.
std::string CasinoView::PrizeFighterName() const {
    auto& table = ConfigTables::configFighter;
    const ConfigFighterRecord* hero = table ? table->At(heroReward) : nullptr;
    return hero ? hero->name : std::string();
}

void CasinoView::GetCasinoReward(CasinoRewardType type, int amount) {
    PlayerProgress* dm = PlayerProgress::I();
    // The prize is paid and its stored copy cleared in one write.
    PlayerProgress::Commit commit(*dm);
    dm->saveData.pendingPrize.reset();
    dm->SaveGameData();
    std::string msg;
    switch (type) {
    case CasinoRewardType::FIGHTER: {
        std::string name = PrizeFighterName();
        if (!name.empty()) dm->UnlockNewCharacter(CurrencyType::VESKE, 0, name);
        msg = "Congratulations! You unlocked " + name + ".";
        // The name was read above because this index is now given up. Both it and the table have
        // to be reset before TryGenerateRewards, which then looks for the next fighter not yet
        // owned, or falls back to the wheel without one.
        heroReward = -1;
        sConfigReward.clear();
        TryGenerateRewards();
        ShowSegments();
        break;
    }
    case CasinoRewardType::DIAMOND:
        dm->AddDiamond(amount);
        msg = fmt::format("Congratulations! You won {0} {1}.", amount, amount == 1 ? "diamond" : "diamonds");
        break;
    default:
        dm->AddVesk(amount);
        msg = fmt::format("Congratulations! You won {0} Vesk.", amount);
        break;
    }
    DialogManager::ShowMessage(msg);
    // With the prize paid, PreWalkOut has nothing left to pay, and the next UpdateUI makes the
    // buttons usable again.
    prizePending_ = false;
    isSpinning = false;
    UpdateUI();
}

void CasinoView::OnBack() {
    Sound(MenuSoundIndex::BACK);
    FadeThen([] { ViewManager::BackEmptyWithView(ViewIndex::MenuView); });
}

bool CasinoView::PreWalkOut() {
    // Leaving while the wheel turns (or during the pause before the prize) would drop the prize
    // with the stopped sequences and leave the wheel locked: the prize is paid now instead.
    if (prizePending_ && !offerOpen_ && lastSegment >= 0 &&
        lastSegment < static_cast<int>(sConfigReward.size())) {
        // The turn and the reward sequence are both stopped before paying, since either one would
        // otherwise go on to pay the same prize again. The player gets the plain amount, without
        // the offer to double it.
        if (RotateObject) sky::Tweens::Kill(RotateObject);
        StopRoutine("CRGetReward");
        CasinoRewardConfig seg = sConfigReward[static_cast<size_t>(lastSegment)];
        GetCasinoReward(seg.type, seg.amount);
    }
    return true;
}

bool CasinoView::PreWalkIn() {
    BackdropSwitch::Show(UI2D::SHOP);
    return true;
}

void CasinoView::WalkedIn() {
    StartMusic(MusicIndex::ARCADE);
    FadeOut();
}

void CasinoView::WalkedOut() {
    StopMusic();
}

void CasinoView::BindHandlers(HandlerTable& t) {
    t.Add("FreeSpin", this, &CasinoView::FreeSpin);
    t.Add("BuySpin", this, &CasinoView::BuySpin);
    t.Add("AdsSpin", this, &CasinoView::AdsSpin);
    t.Add("OnBack", this, &CasinoView::OnBack);
}

void CasinoView::Reflect(sky::Fields& f) {
    View::Reflect(f);
    f("RewardImageSprites", RewardImageSprites);
    f("veske", veske);
    f("diamond", diamond);
    f("RotateObject", RotateObject);
    f("RewardImages", RewardImages);
    f("RewardTexts", RewardTexts);
    f("FreeButton", FreeButton);
    f("BuyButton", BuyButton);
    f("AdsButton", AdsButton);
    f("FreeText", FreeText);
    f("FreeCooldownText", FreeCooldownText);
    f("VeskText", VeskText);
    f("BuyText", BuyText);
    f("AdsText", AdsText);
}

SKY_REGISTER_COMPONENT(CasinoView);
