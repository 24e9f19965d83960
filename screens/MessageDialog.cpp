/*
 * Shows one message until its button is pressed, and gives the same text back through ShownText.
 */
#include "screens/MessageDialog.h"
#include "audio/AudioManager.h"
#include "platform/Assets.h"
#include "platform/Fields.h"
#include "screens/DialogButtons.h"
#include "screens/DialogManager.h"
#include "screens/MessageWithOptionDialog.h"
#include "screens/YesNoDialog.h"

using namespace screen_detail;

// The cast gives null for missing parameters or those of another dialog, and the label then keeps
// the text it had.
void MessageDialog::Setup(DialogParamsPtr p) {
    if (auto* m = dynamic_cast<MessageDialogParams*>(p.get())) SetText(LBL_MESSAGE, m->msg);
}
std::string MessageDialog::ShownText() const {
    return TextOf(LBL_MESSAGE);
}
void MessageDialog::OnBack() {
    Click();
    DialogManager::Hide(this);
}
void MessageDialog::BindHandlers(HandlerTable& t) {
    t.Add("OnBack", this, &MessageDialog::OnBack);
}
void MessageDialog::Reflect(sky::Fields& f) {
    BaseDialog::Reflect(f);
    f("LBL_MESSAGE", LBL_MESSAGE);
}

SKY_REGISTER_COMPONENT(MessageDialog);
