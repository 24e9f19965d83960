// What the two fighter screens share: the tile list built once per view instance, the unlock
// check on every visit, the stage button and the fighter pictures.
#pragma once
#include <string>
#include <vector>

#include "foundation/FighterPortrait.h"
#include "platform/Skeleton.h"
#include "platform/UI.h"
#include "screens/CharacterItem.h"
#include "screens/View.h"

class FighterSelectView : public View {
public:
    void OnBalanceChanged() override;
    // The fighter chosen, the stage and the balance.
    std::string SpokenSummary() const override;
    sky::Text* LBL_VESKE = nullptr;
    sky::Node* fighterListContent = nullptr;
    std::string characterItem = "UI/CharacterItem"; // the tile template
    std::vector<CharacterItem*> fighterList;
    int currentIndex = 0;
    int currentMap = 0;
    sky::Text* stageName = nullptr;
    // Tile grid inside fighterListContent.
    int columns = 4;
    sky::Vec2 tileSpacing{150, 150};

    virtual void OnChooseFighter(int chooseIndex) = 0;
    void OnChangeStage();
    void InitFighterList();
    void CheckUnlockData();

    void Reflect(sky::Fields& f) override;

protected:
    void ShowVesk();
    void ShowStage(int index);
    void MoveHighlight(int to);
    // Shows record `index` in a skeletal picture (skin, slots reset) and in a portrait.
    static void ShowFighter(int index, sky::SkeletonAnimation* anim, FighterPortrait* portrait);
    static int FighterCount();
};
