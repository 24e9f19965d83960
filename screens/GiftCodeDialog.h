// Gift-code entry: shows the player's short id (some codes are bound to one player), redeems the
// code typed on the keyboard or picked on the on-screen keys (a pad's stick or d-pad and A, or a
// touch) and reports the result.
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
    // On-screen key `index`: a character of kKeyChars, then the case switch, then delete.
    void OnKeyChar(int index);
    static constexpr const char* kKeyChars = "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static constexpr int kCaseKey = 36, kDeleteKey = 37;
    // The player-facing text of a redemption result.
    static std::string ResultMessage(int returnCode);

    void BindHandlers(HandlerTable& t) override;
    void Reflect(sky::Fields& f) override;

private:
    void ShowKeyCase();
    bool lowerCase_ = false; // the letter keys type small letters
};
