// The seasonal gift: a countdown until the gift fighter can be claimed, then the claim button.
#pragma once
#include "platform/Routine.h"
#include "screens/BaseDialog.h"

class NoelGiftDialog : public BaseDialog {
public:
    sky::Button* OKButton = nullptr;
    sky::Button* ClaimButton = nullptr;
    sky::Text* CooldownText = nullptr;

    void Setup(DialogParamsPtr dialogParams) override;
    void OnOK();
    void OnClaim();
    sky::Routine CRCooldown();
    static std::string TimeToString(int seconds);

    void BindHandlers(HandlerTable& t) override;
    void Reflect(sky::Fields& f) override;

private:
    void ShowClaimable(bool claimable);
    static int RemainSeconds();
};
