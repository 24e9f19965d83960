// A message with an option button (its caption given by the caller) and a close button whose
// caption the caller may replace.
#pragma once
#include "screens/BaseDialog.h"

class MessageWithOptionDialog : public BaseDialog {
public:
    sky::Text* LBL_MESSAGE = nullptr;
    sky::Button* BTN_OPTION = nullptr;
    sky::Text* LBL_OPTION = nullptr;
    sky::Text* LBL_CLOSE = nullptr;
    Action OnOptionButton;
    Action OnBackButton;

    void Setup(DialogParamsPtr dialogParams) override;
    std::string ShownText() const override;
    void OnOption();
    void OnBack();

    void BindHandlers(HandlerTable& t) override;
    void Reflect(sky::Fields& f) override;

private:
    std::string designedClose_;
    bool designedCloseKnown_ = false;
};
