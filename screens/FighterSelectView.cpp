/*
 * Builds the grid of fighter tiles and keeps their locks, the highlight, the stage name and the
 * balance up to date for the screens derived from it. InitFighterList makes the tiles once, then
 * CheckUnlockData binds each to a choice or to the shop message. Since CheckUnlockData also clears
 * the highlights, MoveHighlight has to come after it. A tile's place in fighterList doubles as its
 * record number in the fighter table, and the chosen stage is passed on through MatchSetup.
 */
#include "screens/FighterSelectView.h"

#include "battle/MatchSetup.h"
#include "foundation/ConfigBattleMap.h"
#include "foundation/ConfigFighter.h"
#include "foundation/ConfigTables.h"
#include "platform/Assets.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "progress/PlayerProgress.h"
#include "screens/DialogManager.h"
#include "screens/ScreenFlow.h"
#include "screens/ScreenReader.h"
#include "screens/ViewManager.h"

using namespace ScreenFlow;

int FighterSelectView::FighterCount() {
    auto& t = ConfigTables::configFighter;
    return t ? t->Count() : 0;
}

void FighterSelectView::ShowVesk() {
    SetText(LBL_VESKE, std::to_string(PlayerProgress::I()->vesk()));
}

void FighterSelectView::InitFighterList() {
    // A filled list means the tiles exist from an earlier visit; building again would double them.
    if (!fighterList.empty() || !fighterListContent) return;
    auto& table = ConfigTables::configFighter;
    if (!table) return;
    // Tile i stands for fighter record i: the announced-only fighters come last in the table.
    for (int i = 0; i < table->Count(); ++i) {
        const ConfigFighterRecord* rec = table->At(i);
        // Skipping is harmless to the numbering only because these records come last. If record 3
        // were skipped with record 4 after it, record 4 would become tile 3 and CheckUnlockData
        // would give it the data of record 3.
        if (rec->price_type == CurrencyType::COMMING_SOON) continue;
        auto made = sky::Assets::Instantiate(characterItem, fighterListContent);
        if (!made.ok()) {
            // Instantiate has logged the error, naming the file.
            return;
        }
        sky::Node* n = made.value();
        n->setLocalScale({1, 1, 1});
        auto* item = n->GetComponent<CharacterItem>();
        if (!item) {
            sky::Log::Error("[" + ToString(viewID) + "] " + characterItem + " has no CharacterItem");
            // Stops the build; the tiles made so far stay in the list and remain usable.
            return;
        }
        item->fighterName = rec->DisplayName();
        int slot = static_cast<int>(fighterList.size());
        if (auto* rt = n->GetComponent<sky::RectTransform>()) {
            // At least one column, as the count is a divisor below.
            int cols = columns > 0 ? columns : 1;
            // Fills left to right, then downwards. With 4 columns and a spacing of 150, slot 5 is
            // column 1 of row 1 and lands at {150, -150}.
            rt->anchoredPosition = {(slot % cols) * tileSpacing.x, -(slot / cols) * tileSpacing.y};
        }
        fighterList.push_back(item);
    }
}

// Brings each tile in line with the player's current unlocks. It can be repeated at will, as a
// fighter bought in the shop since the last visit needs a new listener.
void FighterSelectView::CheckUnlockData() {
    auto& table = ConfigTables::configFighter;
    if (!table) return;
    for (int i = 0; i < static_cast<int>(fighterList.size()); ++i) {
        CharacterItem* item = fighterList[static_cast<size_t>(i)];
        const ConfigFighterRecord* rec = table->At(i);
        if (!rec) continue;
        // The old listener goes first; otherwise a newly unlocked tile would still open the shop
        // message, and repeated visits would stack up choices.
        if (item->BTN_CHOOSE) item->BTN_CHOOSE->RemoveAllListeners();
        item->SetChosen(false);
        bool unlocked = PlayerProgress::I()->IsUnlockCharacter(rec->name);
        item->ShowData(rec->image, unlocked);
        if (!item->BTN_CHOOSE) continue;
        if (unlocked) {
            // The index is captured by value, so each tile passes its own record number to the
            // derived screen.
            item->BTN_CHOOSE->AddListener([this, i] {
                Sound(MenuSoundIndex::CHOOSE);
                OnChooseFighter(i);
            });
        } else {
            item->BTN_CHOOSE->AddListener([] {
                Sound(MenuSoundIndex::CHOOSE);
                auto p = std::make_shared<MessageWithOptionDialogParams>();
                p->msg = "This fighter is locked. Unlock it in the shop.";
                p->option = "Shop";
                p->OnOptionButton = [] { FadeThen([] { ViewManager::SwitchView(ViewIndex::ShopView); }); };
                DialogManager::Show(DialogIndex::MessageWithOptionDialog, p);
            });
        }
    }
}

// Clears the old tile before marking the new one, so moving to the same index leaves it marked. An
// index without a tile marks nothing but is still stored.
void FighterSelectView::MoveHighlight(int to) {
    if (currentIndex >= 0 && currentIndex < static_cast<int>(fighterList.size()))
        fighterList[static_cast<size_t>(currentIndex)]->SetChosen(false);
    if (to >= 0 && to < static_cast<int>(fighterList.size()))
        fighterList[static_cast<size_t>(to)]->SetChosen(true);
    currentIndex = to;
}

void FighterSelectView::ShowStage(int index) {
    auto& maps = ConfigTables::configBattleMap;
    const ConfigBattleMapRecord* rec = maps ? maps->At(index) : nullptr;
    SetText(stageName, rec ? rec->name : std::string());
}

void FighterSelectView::OnChangeStage() {
    auto& maps = ConfigTables::configBattleMap;
    int count = maps ? maps->Count() : 0;
    currentMap = currentMap + 1;
    // Wraps round: 3 maps run 0, 1, 2, 0. Without maps the count is 0, so the index falls back to
    // 0 and ShowStage blanks the name.
    if (currentMap >= count) currentMap = 0;
    MatchSetup::I()->map = currentMap;
    ShowStage(currentMap);
    Sound(MenuSoundIndex::CLICK);
}

void FighterSelectView::ShowFighter(int index, sky::SkeletonAnimation* anim, FighterPortrait* portrait) {
    auto& table = ConfigTables::configFighter;
    const ConfigFighterRecord* rec = table ? table->At(index) : nullptr;
    if (!rec) return;
    // The puppet is looked for on the same node as the skeleton, and is preferred when there is
    // one.
    auto* puppet = anim ? anim->GetComponent<sky::UIPuppet>() : nullptr;
    if (puppet) {
        ShowPuppet(puppet, *rec); // the card shows the fighter itself, animated
    } else if (anim) {
        anim->SetSkin(rec->skin_name);
        anim->SetSlotsToSetupPose();
    }
    if (portrait) {
        // Called with a puppet too, because it also passes the display name; only the still
        // picture is switched off afterwards.
        portrait->Show(rec->image, rec->DisplayName());
        // With a puppet on the card the still portrait would sit under it.
        if (puppet && portrait->IMG_AVATAR) portrait->IMG_AVATAR->node()->SetActive(false);
    }
}

void FighterSelectView::OnBalanceChanged() {
    SetText(LBL_VESKE, std::to_string(PlayerProgress::I()->vesk()));
}

void FighterSelectView::Reflect(sky::Fields& f) {
    View::Reflect(f);
    f("LBL_VESKE", LBL_VESKE);
    f("fighterListContent", fighterListContent);
    f("characterItem", characterItem);
    f("stageName", stageName);
    f("columns", columns);
    f("tileSpacing", tileSpacing);
}

std::string FighterSelectView::SpokenSummary() const {
    auto& table = ConfigTables::configFighter;
    const ConfigFighterRecord* rec = table ? table->At(currentIndex) : nullptr;
    std::string out = rec ? "Fighter " + rec->DisplayName() : std::string();
    std::string rest = ScreenReader::Join({{"stage", stageName}, {"Vesk", LBL_VESKE}});
    // The comma is added only when a fighter was named before it, so the sentence never opens with
    // one.
    if (!rest.empty()) out += (out.empty() ? "" : ", ") + rest;
    return out;
}
