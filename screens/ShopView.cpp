/*
 * Builds the shop's tiles from the fighter table, keeps them in step with the save, and handles
 * purchases and video unlocks. Setup fills the balances and has InitShopItem make the tiles, then
 * scale the grid to fit. A currency tap goes through a yes/no dialog to UnlocFighter; a
 * per-fighter video goes through WatchFor and FighterAdsWatched, and gets there once its count
 * meets the price. Tiles and methods refer to a fighter by table row, which is not its place in
 * shopItemList.
 */
#include "screens/ShopView.h"

#include <algorithm>
#include <cstdlib>

#include <fmt/format.h>

#include "foundation/ConfigFighter.h"
#include "foundation/ConfigTables.h"
#include "foundation/FighterPortrait.h"
#include "platform/Ads.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "progress/PlayerProgress.h"
#include "screens/BackdropSwitch.h"
#include "screens/DialogManager.h"
#include "screens/ScreenFlow.h"
#include "screens/ScreenReader.h"
#include "screens/ViewManager.h"

using namespace ScreenFlow;

namespace {
const sky::Color kAdsTint{1.0f, 0.45f, 0.42f, 1};       // lifetime-video fighters
const sky::Color kDirectAdsTint{0.45f, 0.72f, 1.0f, 1}; // per-fighter video fighters

const ConfigFighterRecord* Record(int index) {
    auto& t = ConfigTables::configFighter;
    return t ? t->At(index) : nullptr;
}
// The sign of the table's price is dropped, so -1500 and 1500 both cost 1500. Without this a
// negative price would count as already paid.
int Price(const ConfigFighterRecord& r) {
    return std::abs(r.unlock_price);
}
// "1500 Vesk", "1 diamond", "60 diamonds".
std::string Amount(int n, bool vesk) {
    return std::to_string(n) + (vesk ? " Vesk" : n == 1 ? " diamond" : " diamonds");
}
// The price of a fighter the player cannot pay for, and what is missing.
std::string Shortfall(const ConfigFighterRecord& r, int have) {
    // Any type but VESKE is worded in diamonds, so call this for currency prices with have below
    // the price: 60 diamonds with 45 held gives 15 diamonds more needed.
    bool vesk = r.price_type == CurrencyType::VESKE;
    int price = Price(r);
    return fmt::format("{0} costs {1}. You have {2}: {3} more needed.", r.DisplayName(), Amount(price, vesk),
                       Amount(have, vesk), Amount(price - have, vesk));
}
} // namespace

// Points into the live save data, so adding to the result changes the save itself. The match is on
// the table's exact name; MakeTile shows a fighter without a counter as 0 watched and gives it no
// video listener.
int* ShopView::AdsCounterFor(const std::string& name) {
    GameSaveData& s = PlayerProgress::I()->saveData;
    if (name == "TOLMIR") return &s.tolmirAdsWatched;
    if (name == "ORVENT 17") return &s.orventAdsWatched;
    if (name == "TOLMIR GOLD") return &s.tolmir3AdsWatched;
    if (name == "BLUE MORVAK") return &s.blueMorvakAdsWatched;
    return nullptr;
}

void ShopView::ShowBalances() {
    SetText(veske, std::to_string(PlayerProgress::I()->vesk()));
    SetText(diamond, std::to_string(PlayerProgress::I()->diamond()));
}

void ShopView::Setup(ViewParamsPtr) {
    ShowBalances();
    InitShopItem();
}

void ShopView::InitShopItem() {
    // Tiles are built once: a second call finds the list filled and leaves. Without a table the
    // list stays empty, so a later Setup can still build it.
    if (!shopItemList.empty() || !itemListRoot) return;
    auto& table = ConfigTables::configFighter;
    if (!table) return;
    for (int i = 0; i < table->Count(); ++i) {
        const ConfigFighterRecord& rec = *table->At(i);
        // Every fighter the player has or can get is listed, the free ones they own too (shown as
        // unlocked); announced ones are listed as coming soon whatever their price.
        bool owned = PlayerProgress::I()->IsUnlockCharacter(rec.name);
        // Skipped rows take no slot, so row and grid position drift apart: if row 2 is the first
        // skipped, row 3 lands in slot 2.
        if (rec.unlock_price == 0 && !owned && rec.price_type != CurrencyType::COMMING_SOON) continue;
        MakeTile(i, rec);
    }
    FitGrid();
}

void ShopView::FitGrid() {
    // As many columns as keep every tile on screen at the largest size: nothing is cut off below,
    // so every tile is in reach of a tap, the keys and the pointer without scrolling.
    const float availW = 1240, availH = 560;
    int n = static_cast<int>(shopItemList.size());
    if (n == 0 || tileSpacing.x <= 0 || tileSpacing.y <= 0) return;
    int bestCols = columns > 0 ? columns : 1;
    float best = 0;
    // Each column count is scored by the scale at which the whole grid fits, capped at 1. With 14
    // tiles spaced 200 by 270, 6 columns need 3 rows and fit at 560/810 = 0.69, 7 need 2 rows and
    // fit at 1240/1400 = 0.89, and 8 drop to 0.78, so 7 wins.
    for (int cols = bestCols; cols <= n; ++cols) {
        int rows = (n + cols - 1) / cols;
        float scale = std::min({1.0f, availW / (cols * tileSpacing.x), availH / (rows * tileSpacing.y)});
        if (scale > best + 1e-4f) best = scale, bestCols = cols;
    }
    for (int slot = 0; slot < n; ++slot)
        if (auto* rt = shopItemList[static_cast<size_t>(slot)]->GetComponent<sky::RectTransform>()) {
            // Spacing shrinks with the tile, and rows go down as negative y: with 7 columns at
            // 0.89, slot 8 is column 1, row 1, at about (177, -239).
            rt->anchoredPosition = {(slot % bestCols) * tileSpacing.x * best,
                                    -(slot / bestCols) * tileSpacing.y * best};
            shopItemList[static_cast<size_t>(slot)]->node()->setLocalScale({best, best, 1});
        }
}

void ShopView::MakeTile(int index, const ConfigFighterRecord& rec) {
    auto made = sky::Assets::Instantiate(shopItem, itemListRoot);
    if (!made.ok()) {
        // Instantiate has logged the error, naming the file.
        return;
    }
    sky::Node* n = made.value();
    n->setLocalScale({1, 1, 1});
    auto* item = n->GetComponent<ShopItem>();
    if (!item) {
        sky::Log::Error("[ShopView] " + shopItem + " has no ShopItem");
        return;
    }
    // The list size before the push is this tile's slot. The position set here is unscaled;
    // FitGrid moves the tile once the total is known.
    int slot = static_cast<int>(shopItemList.size());
    if (auto* rt = n->GetComponent<sky::RectTransform>()) {
        int cols = columns > 0 ? columns : 1;
        rt->anchoredPosition = {(slot % cols) * tileSpacing.x, -(slot / cols) * tileSpacing.y};
    }
    // The puppet plays one of its three idle loops, drawn at random like every other choice.
    int idle = sky::EffectsRand().Range(1, 4);
    if (item->IMG_FIGHTER) {
        item->IMG_FIGHTER->SetSkin(rec.skin_name);
        item->IMG_FIGHTER->SetSlotsToSetupPose();
        item->IMG_FIGHTER->SetAnimation(0, fmt::format("idle_{0}_1", idle), true);
    }
    ShowFighterAvatar(item->IMG_AVATAR, item->LBL_INITIALS, rec.image, rec.DisplayName());
    SetText(item->LBL_NAME, rec.DisplayName());
    // The index and the list entry must be in place before the switch below: a video fighter whose
    // count already meets the price is unlocked there, and UnlocFighter finds its tile by
    // searching this list.
    item->fighterIndex = index;
    shopItemList.push_back(item);

    PlayerProgress* dm = PlayerProgress::I();
    // Cleared before the owned check, so an owned fighter's button is left without an action from
    // here.
    if (item->BTN_UNLOCK) item->BTN_UNLOCK->RemoveAllListeners();
    if (dm->IsUnlockCharacter(rec.name)) {
        item->SetUnlocked(true);
        SetText(item->LBL_UNLOCKED, "UNLOCKED");
        return;
    }
    switch (rec.price_type) {
    case CurrencyType::NOEL_GIFT:
        SetActive(item->BTN_UNLOCK ? item->BTN_UNLOCK->node() : nullptr, false);
        SetActive(item->OBJ_UNLOCKED, false);
        SetActive(item->OBJ_GOTOSTORE, true);
        if (item->BTN_GOTOSTORE) {
            item->BTN_GOTOSTORE->RemoveAllListeners();
            item->BTN_GOTOSTORE->AddListener([] {}); // the fighter comes from the seasonal gift
        }
        SetText(item->LBL_GOTOSTORE, "NOEL GIFT\nClaim it on the menu");
        break;
    case CurrencyType::ADS: {
        SetActive(item->BTN_UNLOCK ? item->BTN_UNLOCK->node() : nullptr, true);
        item->TintUnlock(kAdsTint);
        SetActive(item->OBJ_UNLOCKED, false);
        SetActive(item->OBJ_GOTOSTORE, false);
        // The tap plays no video: it opens the achievement dialog, and the lifetime total decides
        // the unlock.
        if (item->BTN_UNLOCK)
            item->BTN_UNLOCK->AddListener([] {
                Sound(MenuSoundIndex::CHOOSE);
                DialogManager::Show(DialogIndex::AchievementDialog);
            });
        item->SetPrice(int(CurrencyType::ADS), Price(rec), 0);
        if (dm->saveData.totalAdsWatched >= Price(rec)) UnlocFighter(index);
        break;
    }
    case CurrencyType::DIRECT_ADS: {
        SetActive(item->BTN_UNLOCK ? item->BTN_UNLOCK->node() : nullptr, true);
        item->TintUnlock(kDirectAdsTint);
        SetActive(item->OBJ_UNLOCKED, false);
        SetActive(item->OBJ_GOTOSTORE, false);
        int* counter = AdsCounterFor(rec.name);
        if (counter && item->BTN_UNLOCK) {
            // The listeners read the index members when tapped, so each branch must store its row.
            // The last branch needs no name test: a counter was found, and three of the four names
            // that have one are handled above it.
            void (ShopView::*listener)() = nullptr;
            if (rec.name == "TOLMIR") {
                TolmirIndex = index;
                listener = &ShopView::TOLMIR_AdsListner;
            } else if (rec.name == "ORVENT 17") {
                OrventIndex = index;
                listener = &ShopView::Orvent17_AdsListner;
            } else if (rec.name == "TOLMIR GOLD") {
                TolmirGoldIndex = index;
                listener = &ShopView::TOLMIRGOLD_AdsListner;
            } else {
                BLUEMORVAKIndex = index;
                listener = &ShopView::BLUEMORVAK_AdsListner;
            }
            item->BTN_UNLOCK->AddListener([this, listener] { (this->*listener)(); });
        }
        int watched = counter ? *counter : 0;
        item->SetPrice(int(CurrencyType::DIRECT_ADS), Price(rec), watched);
        if (watched >= Price(rec)) UnlocFighter(index);
        break;
    }
    case CurrencyType::COMMING_SOON:
        SetActive(item->BTN_UNLOCK ? item->BTN_UNLOCK->node() : nullptr, false);
        SetActive(item->OBJ_UNLOCKED, true);
        SetText(item->LBL_UNLOCKED, "COMING SOON");
        SetActive(item->OBJ_GOTOSTORE, false);
        break;
    case CurrencyType::VESKE:
    case CurrencyType::DIAMOND: {
        SetActive(item->BTN_UNLOCK ? item->BTN_UNLOCK->node() : nullptr, true);
        SetActive(item->OBJ_UNLOCKED, false);
        SetActive(item->OBJ_GOTOSTORE, false);
        item->SetPrice(int(rec.price_type), Price(rec), 0);
        std::string name = rec.name;
        // The listener keeps its own copy of the record but reads the balance at each tap, so
        // currency earned since the tile was built counts.
        if (item->BTN_UNLOCK)
            item->BTN_UNLOCK->AddListener([this, name, index, rec] {
                Sound(MenuSoundIndex::CHOOSE);
                // What cannot be paid for is said with the price and what is missing, and asks nothing.
                PlayerProgress* dm = PlayerProgress::I();
                bool vesk = rec.price_type == CurrencyType::VESKE;
                int have = vesk ? dm->vesk() : dm->diamond(), price = Price(rec);
                if (have < price) return DialogManager::ShowMessage(Shortfall(rec, have));
                auto p = std::make_shared<YesNoDialogParams>();
                p->msg = fmt::format("Buy {0} for {1}?", rec.DisplayName(), Amount(price, vesk));
                // The unlock waits for Yes. UnlocFighter then checks ownership and balance again,
                // since either may have changed while the dialog was open.
                p->OnYesOption = [this, index] { UnlocFighter(index); };
                DialogManager::Show(DialogIndex::YesNoDialog, p);
            });
        break;
    }
    }
}

// Repaints the tiles already built; it adds none and unlocks none. Locked currency tiles are
// passed over, as their price does not depend on progress.
void ShopView::Refresh() {
    PlayerProgress* dm = PlayerProgress::I();
    for (ShopItem* item : shopItemList) {
        const ConfigFighterRecord* rec = Record(item->fighterIndex);
        if (!rec) continue;
        if (dm->IsUnlockCharacter(rec->name)) {
            item->SetUnlocked(true);
            if (rec->price_type != CurrencyType::COMMING_SOON) SetText(item->LBL_UNLOCKED, "UNLOCKED");
        } else if (rec->price_type == CurrencyType::ADS) {
            item->SetPrice(int(CurrencyType::ADS), Price(*rec), 0);
        } else if (rec->price_type == CurrencyType::DIRECT_ADS) {
            int* counter = AdsCounterFor(rec->name);
            item->SetPrice(int(CurrencyType::DIRECT_ADS), Price(*rec), counter ? *counter : 0);
        }
    }
    ShowBalances();
}

// Purchases, watched videos and MakeTile all unlock through here. It leaves without a message when
// the row is not found or the fighter is already owned.
void ShopView::UnlocFighter(int fighterIndex) {
    const ConfigFighterRecord* rec = Record(fighterIndex);
    if (!rec) return;
    PlayerProgress* dm = PlayerProgress::I();
    // A second confirmation of the same purchase (two dialogs, a repeated tap) buys nothing more.
    if (dm->IsUnlockCharacter(rec->name)) return;
    int price = Price(*rec);
    // For video fighters this is the diamond balance, which the check below ignores by testing the
    // type; their callers have already compared the video count with the price.
    int have = rec->price_type == CurrencyType::VESKE ? dm->vesk() : dm->diamond();
    if ((rec->price_type == CurrencyType::VESKE || rec->price_type == CurrencyType::DIAMOND) &&
        have < price) {
        DialogManager::ShowMessage(Shortfall(*rec, have));
        return;
    }
    dm->UnlockNewCharacter(rec->price_type, price, rec->name);
    ShowBalances();
    for (ShopItem* item : shopItemList)
        if (item->fighterIndex == fighterIndex) {
            item->SetUnlocked(true);
            SetText(item->LBL_UNLOCKED, "UNLOCKED");
        }
    DialogManager::ShowMessage("You have unlocked " + rec->DisplayName() + ".");
}

void ShopView::WatchFor(int fighterIndex) {
    // Unlocking by videos makes no cap or readiness check: a video the service cannot serve
    // simply never calls back and nothing changes.
    // One video per fighter at a time: each watched video counts once.
    std::string action = "video" + std::to_string(fighterIndex);
    // The key holds the table row, as in "video7", so a pending video holds back another for the
    // same fighter but not for a different one.
    if (!StartOnce(action)) return;
    std::shared_ptr<sky::Liveness> alive = liveness();
    sky::Ads::ShowRewardedVideo([this, alive, fighterIndex, action](bool completed) {
        // The callback may come after this view is gone. The captured liveness outlives the view,
        // so it must be tested before any member is touched.
        if (!alive->alive) return;
        FinishOnce(action);
        FighterAdsWatched(fighterIndex, completed);
    });
    // If no video is up by now, it either ended inside the call or never began; releasing the key
    // lets the player tap again.
    if (!sky::Ads::IsShowing()) FinishOnce(action);
}

void ShopView::FighterAdsWatched(int fighterIndex, bool completed) {
    if (!completed) return;
    const ConfigFighterRecord* rec = Record(fighterIndex);
    int* counter = rec ? AdsCounterFor(rec->name) : nullptr;
    if (!counter) return;
    {
        // The fighter's count, the unlock it may reach and the video's own counts: one write.
        PlayerProgress::Commit commit(*PlayerProgress::I());
        *counter += 1;
        // Tested after the increment, so the video that reaches the price also unlocks: with a
        // price of 5, the fifth takes the counter from 4 to 5 and unlocks at once.
        if (*counter >= Price(*rec)) UnlocFighter(fighterIndex);
        PlayerProgress::I()->ViewRewardedAds();
        PlayerProgress::I()->SaveGameData();
    }
    Refresh();
}

void ShopView::TOLMIR_AdsListner() {
    WatchFor(TolmirIndex);
}
void ShopView::Orvent17_AdsListner() {
    WatchFor(OrventIndex);
}
void ShopView::TOLMIRGOLD_AdsListner() {
    WatchFor(TolmirGoldIndex);
}
void ShopView::BLUEMORVAK_AdsListner() {
    WatchFor(BLUEMORVAKIndex);
}
// This and the three callbacks below put a result straight into the count, without the
// one-at-a-time key that WatchFor holds.
void ShopView::TOLMIR_AdsCallback(bool completed) {
    FighterAdsWatched(TolmirIndex, completed);
}
void ShopView::Orvent17_AdsCallback(bool completed) {
    FighterAdsWatched(OrventIndex, completed);
}
void ShopView::TOLMIRGOLD_AdsCallback(bool completed) {
    FighterAdsWatched(TolmirGoldIndex, completed);
}
void ShopView::BLUEMORVAK_AdsCallback(bool completed) {
    FighterAdsWatched(BLUEMORVAKIndex, completed);
}

void ShopView::OnBack() {
    Sound(MenuSoundIndex::BACK);
    FadeThen([] { ViewManager::BackEmptyWithView(ViewIndex::MenuView); });
}

// Tiles are built once but the save can change on other screens, so they are redrawn on each
// entry.
bool ShopView::PreWalkIn() {
    BackdropSwitch::Show(UI2D::SHOP);
    Refresh();
    return true;
}

void ShopView::WalkedIn() {
    StartMusic(MusicIndex::ARCADE);
    FadeOut();
}

void ShopView::WalkedOut() {
    StopMusic();
}

void ShopView::BindHandlers(HandlerTable& t) {
    t.Add("OnBack", this, &ShopView::OnBack);
    t.Add("TOLMIR_AdsListner", this, &ShopView::TOLMIR_AdsListner);
    t.Add("Orvent17_AdsListner", this, &ShopView::Orvent17_AdsListner);
    t.Add("TOLMIRGOLD_AdsListner", this, &ShopView::TOLMIRGOLD_AdsListner);
    t.Add("BLUEMORVAK_AdsListner", this, &ShopView::BLUEMORVAK_AdsListner);
}

// shopItemList and the fighter indexes are left out because MakeTile fills them at run time.
void ShopView::Reflect(sky::Fields& f) {
    View::Reflect(f);
    f("veske", veske);
    f("diamond", diamond);
    f("itemListRoot", itemListRoot);
    f("shopItem", shopItem);
    f("columns", columns);
    f("tileSpacing", tileSpacing);
}

std::string ShopView::SpokenSummary() const {
    return ScreenReader::Join({{"Vesk", veske}, {"diamonds", diamond}});
}

SKY_REGISTER_COMPONENT(ShopView);
