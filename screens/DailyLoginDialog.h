// The daily login bonus: pays 15 Vesk as it opens; OK closes it.
#pragma once
#include "screens/BaseDialog.h"

class DailyLoginDialog : public BaseDialog {
public:
    sky::Text* LBL_MESSAGE = nullptr;

    void Setup(DialogParamsPtr dialogParams) override;
    std::string ShownText() const override;
    void OnOK();

    void BindHandlers(HandlerTable& t) override;
    void Reflect(sky::Fields& f) override;
};
