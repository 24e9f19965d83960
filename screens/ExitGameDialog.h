// Asks whether to quit the game (the back key on the menu).
#pragma once
#include "screens/BaseDialog.h"

class ExitGameDialog : public BaseDialog {
public:
    void OnOK();
    void OnCancel();

    void BindHandlers(HandlerTable& t) override;
};
