// Versus and training: first the player's fighter (P1), then the opponent (P2), and the stage.
#pragma once
#include "screens/FighterSelectView.h"

class VersusView : public FighterSelectView {
public:
    bool p1Choose = true;
    sky::SkeletonAnimation* P1Image = nullptr;
    sky::SkeletonAnimation* P2Image = nullptr;
    FighterPortrait* P1Portrait = nullptr;
    FighterPortrait* P2Portrait = nullptr;
    sky::Node* P1DoneBtn = nullptr;
    sky::Node* P2DoneBtn = nullptr;
    sky::Text* LBL_PHASE = nullptr; // tells which side is being picked
    sky::Text* LBL_TITLE = nullptr; // VERSUS, or TRAINING when the training room is being set up
    // Who fights the second fighter: the AI or player 2 on this machine (not on a touch screen,
    // where the browser build runs: one person holds the phone).
    sky::Node* SecondBtn = nullptr;

    void Setup(ViewParamsPtr viewParams) override;
    bool PreWalkIn() override;
    void WalkedIn() override;
    void WalkedOut() override;

    void ResetData();
    void OnToggleSecondPlayer();
    void ShowSecondPlayer();
    void OnChooseFighter(int chooseIndex) override;
    void OnP1ChooseDone();
    void OnP2ChooseDone();
    void OnBack();

    void BindHandlers(HandlerTable& t) override;
    void Reflect(sky::Fields& f) override;

private:
    void ShowPhase();
};
