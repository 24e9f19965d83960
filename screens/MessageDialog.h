// The generic message: a text and a close button.
#pragma once
#include "screens/BaseDialog.h"

class MessageDialog : public BaseDialog {
public:
    sky::Text* LBL_MESSAGE = nullptr;

    void Setup(DialogParamsPtr dialogParams) override;
    std::string ShownText() const override;
    void OnBack();

    void BindHandlers(HandlerTable& t) override;
    void Reflect(sky::Fields& f) override;
};
