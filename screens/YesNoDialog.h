// A question with yes and no; each answer closes the dialog, then runs its callback.
#pragma once
#include "screens/BaseDialog.h"

class YesNoDialog : public BaseDialog {
public:
    sky::Text* LBL_MESSAGE = nullptr;
    Action OnYesOption;
    Action OnNoOption;

    void Setup(DialogParamsPtr dialogParams) override;
    std::string ShownText() const override;
    void OnYes();
    void OnNo();

    void BindHandlers(HandlerTable& t) override;
    void Reflect(sky::Fields& f) override;
};
