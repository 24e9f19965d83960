// The in-battle help page: the controls and moves at a glance; Close returns to the pause screen.
#pragma once
#include "screens/View.h"

class HelpView : public View {
public:
    void OnClose();
    void BindHandlers(HandlerTable& t) override;
};
