#include "screens/GiftCodeDialog.h"

#include "platform/Assets.h"
#include "platform/Fields.h"
#include "platform/UI.h"
#include "progress/GiftCodes.h"
#include "screens/DialogManager.h"
#include "screens/ScreenFlow.h"

void GiftCodeDialog::Setup(DialogParamsPtr) {
    ScreenFlow::SetText(DeviceIDText, "User ID: " + GiftCodes::I()->GetShortUDID());
    // The code can be typed at once, without a tap on the field first.
    if (GiftCodeField) sky::UI::Focus(GiftCodeField);
}

std::string GiftCodeDialog::ShownText() const {
    return DeviceIDText ? DeviceIDText->text : std::string();
}

std::string GiftCodeDialog::ResultMessage(int returnCode) {
    auto r = static_cast<GiftCodes::eReturnCode>(returnCode);
    if (r == GiftCodes::eReturnCode::None) return "Gift received!";
    return std::string("Gift code error: ") + GiftCodes::ReturnCodeName(r) + ".";
}

void GiftCodeDialog::OnUse() {
    if (waiting || !StartOnce("redeem")) return; // one request at a time
    std::string code = GiftCodeField ? GiftCodeField->text : std::string();
    if (GiftCodeField) GiftCodeField->text.clear();
    waiting = true;
    std::shared_ptr<sky::Liveness> alive = liveness();
    // The answer may come frames later; the game keeps running and the message opens then.
    // An answer for a dialog that has gone with its screen is not shown over whatever came next.
    GiftCodes::I()->SendGiftCode(code, [this, alive](GiftCodes::eReturnCode r) {
        if (!alive->alive) return;
        waiting = false;
        FinishOnce("redeem");
        DialogManager::ShowMessage(ResultMessage(static_cast<int>(r)));
    });
}

void GiftCodeDialog::OnClose() {
    DialogManager::Hide(this);
}

void GiftCodeDialog::BindHandlers(HandlerTable& t) {
    t.Add("OnUse", this, &GiftCodeDialog::OnUse);
    t.Add("OnClose", this, &GiftCodeDialog::OnClose);
}

void GiftCodeDialog::Reflect(sky::Fields& f) {
    BaseDialog::Reflect(f);
    f("GiftCodeField", GiftCodeField);
    f("DeviceIDText", DeviceIDText);
}

SKY_REGISTER_COMPONENT(GiftCodeDialog);
