// The in-battle pause: stops game time while shown; resume, the help page, or leave the fight
// for the menu without a reward.
#pragma once
#include "screens/View.h"

class PauseView : public View {
public:
    bool PreWalkIn() override;
    // A fight paused because its pad was unplugged goes on when a pad is plugged in again.
    void Update() override;
    // The back key on the pause screen resumes the fight.
    void OnResume();
    void OnHelp();
    void OnPractice(); // training only: back to the fight with the practice panel open
    void OnExit();
    void BindHandlers(HandlerTable& t) override;
};
