// Who made the game; Close goes back to the settings.
#pragma once
#include "screens/View.h"

class CreditView : public View {
public:
    void WalkedIn() override;
    void OnClose();
    void BindHandlers(HandlerTable& t) override;
};
