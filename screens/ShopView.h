// The fighter shop: every fighter outside the free starting roster, unlocked with Vesk, diamonds,
// the lifetime count of rewarded videos, or videos watched for that one fighter.
#pragma once
#include <string>
#include <vector>

#include "platform/UI.h"
#include "screens/ShopItem.h"
#include "screens/View.h"

struct ConfigFighterRecord;

class ShopView : public View {
public:
    void OnBalanceChanged() override { ShowBalances(); }
    std::string SpokenSummary() const override;
    sky::Text* veske = nullptr;
    sky::Text* diamond = nullptr;
    sky::Node* itemListRoot = nullptr;
    std::string shopItem = "UI/ShopItem"; // the tile template
    std::vector<ShopItem*> shopItemList;  // built once per view instance
    // Tile grid inside itemListRoot.
    int columns = 6;
    sky::Vec2 tileSpacing{200, 270};
    // Table rows of the fighters unlocked by their own videos (-1 until their tile is built).
    int TolmirIndex = -1;
    int OrventIndex = -1;
    int TolmirGoldIndex = -1;
    int BLUEMORVAKIndex = -1;

    void Setup(ViewParamsPtr viewParams) override;
    void Refresh() override;
    bool PreWalkIn() override;
    void WalkedIn() override;
    void WalkedOut() override;

    void OnBack();
    void TOLMIR_AdsListner();
    void Orvent17_AdsListner();
    void TOLMIRGOLD_AdsListner();
    void BLUEMORVAK_AdsListner();
    void TOLMIR_AdsCallback(bool completed);
    void Orvent17_AdsCallback(bool completed);
    void TOLMIRGOLD_AdsCallback(bool completed);
    void BLUEMORVAK_AdsCallback(bool completed);

    void InitShopItem();
    void FitGrid();
    void UnlocFighter(int fighterIndex);

    // The per-fighter video counter of a fighter name; nullptr for a name without one.
    static int* AdsCounterFor(const std::string& name);

    void BindHandlers(HandlerTable& t) override;
    void Reflect(sky::Fields& f) override;

private:
    void ShowBalances();
    void WatchFor(int fighterIndex);
    void FighterAdsWatched(int fighterIndex, bool completed);
    void MakeTile(int index, const ConfigFighterRecord& rec);
};
