// The in-battle pause: stops game time while shown; resume, the help page, or leave the fight
// for the menu without a reward (asked first). In the guided first fight it can skip the lessons.
#pragma once
#include "screens/View.h"

class PauseView : public View {
public:
    static constexpr float kFirstRowY = 85, kRowStep = 90;
    bool PreWalkIn() override;
    // A fight paused because its pad was unplugged goes on when a pad is plugged in again.
    void Update() override;
    // The back key on the pause screen resumes the fight.
    void OnResume();
    void OnHelp();
    void OnPractice();    // training only: back to the fight with the practice panel open
    void OnSkipLessons(); // the guided first fight only: the lessons end, the fight goes on
    // Asks first; a yes leaves the fight.
    void OnExit();
    void LeaveFight();
    void BindHandlers(HandlerTable& t) override;
};
