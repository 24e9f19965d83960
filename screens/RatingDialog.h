// Asks a winning player to rate the game: yes opens the store page and pays 3 diamonds, and the
// question is not asked again.
#pragma once
#include "screens/BaseDialog.h"

class RatingDialog : public BaseDialog {
public:
    static constexpr int kReward = 3;
    static constexpr int kNoMorePrompts = 12;

    void OnYes();
    void OnNo();

    void BindHandlers(HandlerTable& t) override;
};
