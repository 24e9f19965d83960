// Asks a winning player to rate the game: yes opens the store page and pays 3 diamonds, and the
// question is not asked again.
#pragma once
#include "screens/BaseDialog.h"

class RatingDialog : public BaseDialog {
public:
    static constexpr int kReward = 3;
    static constexpr int kNoMorePrompts = 12;
    // A win earns the question, but it is asked back on the main menu: never over a result.
    static inline bool pending = false;
    // Shows the question when one is pending (the menu calls this as it comes up).
    static void ShowPending();

    void OnYes();
    void OnNo();

    void BindHandlers(HandlerTable& t) override;
};
