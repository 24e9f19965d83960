/*
 * Fills in a question's text and keeps one callback per answer. Layout buttons reach OnYes and
 * OnNo through the names bound in BindHandlers.
 */
#include "screens/YesNoDialog.h"
#include "audio/AudioManager.h"
#include "platform/Assets.h"
#include "platform/Fields.h"
#include "screens/DialogButtons.h"
#include "screens/DialogManager.h"
#include "screens/MessageDialog.h"
#include "screens/MessageWithOptionDialog.h"

using namespace screen_detail;

void YesNoDialog::Setup(DialogParamsPtr p) {
    // Cleared first, so a second Setup with null parameters or another parameter type leaves no
    // callback from the earlier question; the label is not touched then.
    OnYesOption = nullptr;
    OnNoOption = nullptr;
    if (auto* m = dynamic_cast<YesNoDialogParams*>(p.get())) {
        SetText(LBL_MESSAGE, m->msg);
        OnYesOption = m->OnYesOption;
        OnNoOption = m->OnNoOption;
    }
}
std::string YesNoDialog::ShownText() const {
    return TextOf(LBL_MESSAGE);
}
void YesNoDialog::OnYes() {
    Click();
    CloseThenRun(this, OnYesOption);
}
void YesNoDialog::OnNo() {
    Click();
    CloseThenRun(this, OnNoOption);
}
void YesNoDialog::BindHandlers(HandlerTable& t) {
    t.Add("OnYes", this, &YesNoDialog::OnYes);
    t.Add("OnNo", this, &YesNoDialog::OnNo);
}
void YesNoDialog::Reflect(sky::Fields& f) {
    BaseDialog::Reflect(f);
    f("LBL_MESSAGE", LBL_MESSAGE);
}

SKY_REGISTER_COMPONENT(YesNoDialog);
