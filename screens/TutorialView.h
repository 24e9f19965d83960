// How to play: pages on the controls (keyboard, gamepad, on-screen) and the moves, turned with
// next and previous, wrapping at both ends. The page reached is kept between visits.
#pragma once
#include <vector>

#include "platform/UI.h"
#include "screens/View.h"

class TutorialView : public View {
public:
    std::vector<sky::Node*> tutorialStep; // the pages, in order
    int currentStep = 0;
    sky::Text* LBL_PAGE = nullptr; // "3 / 9"

    void Setup(ViewParamsPtr viewParams) override;
    bool PreWalkIn() override;
    void WalkedIn() override;
    void WalkedOut() override;

    void OnNext();
    void OnPre();
    void OnBack();
    void ShowStep();

    void BindHandlers(HandlerTable& t) override;
    void Reflect(sky::Fields& f) override;
};
