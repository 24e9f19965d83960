// Gift-code entry: shows the player's short id (some codes are bound to one player), redeems the
// typed code and reports the result.
#pragma once
#include "screens/BaseDialog.h"

class GiftCodeDialog : public BaseDialog {
public:
    sky::TextInput* GiftCodeField = nullptr;
    sky::Text* DeviceIDText = nullptr;
    bool waiting = false; // a code is with the service; a second tap waits for its answer

    void Setup(DialogParamsPtr dialogParams) override;
    std::string ShownText() const override;
    void OnUse();
    void OnClose();
    // The player-facing text of a redemption result.
    static std::string ResultMessage(int returnCode);

    void BindHandlers(HandlerTable& t) override;
    void Reflect(sky::Fields& f) override;
};
