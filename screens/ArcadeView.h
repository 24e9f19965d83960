// Arcade and survival: the player picks a fighter and a stage; the opponent is drawn later.
#pragma once
#include "screens/FighterSelectView.h"

class ArcadeView : public FighterSelectView {
public:
    sky::SkeletonAnimation* charImage = nullptr; // the chosen fighter, when the layout has a puppet
    FighterPortrait* charPortrait = nullptr;

    void Setup(ViewParamsPtr viewParams) override;
    bool PreWalkIn() override;
    void WalkedIn() override;
    void WalkedOut() override;

    void OnChooseFighter(int chooseIndex) override;
    void OnFight();
    void OnBack();

    void BindHandlers(HandlerTable& t) override;
    void Reflect(sky::Fields& f) override;
};
