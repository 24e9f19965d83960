/*
 * Shows a message with two buttons and acts on the caller's callback for the one pressed. Setup
 * copies callbacks and captions out of the parameters; OnOption and OnBack later pass the matching
 * callback to CloseThenRun together with this dialog. State left by the previous caller has to be
 * cleared or overwritten in Setup.
 */
#include "screens/MessageWithOptionDialog.h"
#include "audio/AudioManager.h"
#include "platform/Assets.h"
#include "platform/Fields.h"
#include "screens/DialogButtons.h"
#include "screens/DialogManager.h"
#include "screens/MessageDialog.h"
#include "screens/YesNoDialog.h"

using namespace screen_detail;

void MessageWithOptionDialog::Setup(DialogParamsPtr p) {
    // Cleared before the type check, so parameters of the wrong type cannot leave the previous
    // caller's actions on the buttons.
    OnOptionButton = nullptr;
    OnBackButton = nullptr;
    auto* m = dynamic_cast<MessageWithOptionDialogParams*>(p.get());
    if (!m) return;
    SetText(LBL_MESSAGE, m->msg);
    OnOptionButton = m->OnOptionButton;
    OnBackButton = m->OnBackButton;
    if (BTN_OPTION) {
        // Old listeners go first; otherwise each reuse would add one more and a single press would
        // call OnOption several times.
        BTN_OPTION->RemoveAllListeners();
        BTN_OPTION->AddListener([this] { OnOption(); });
    }
    SetText(LBL_OPTION, m->option);
    // Designed caption first; the caller's replaces it only when it says something. The designed
    // one is remembered because this instance is reused by later dialogs.
    if (LBL_CLOSE) {
        // Read once only: after a dialog that set "NOT NOW", the label no longer holds the
        // designed caption.
        if (!designedCloseKnown_) {
            designedClose_ = LBL_CLOSE->text;
            designedCloseKnown_ = true;
        }
        LBL_CLOSE->text =
            (m->defaultOption && !m->defaultOption->empty()) ? *m->defaultOption : designedClose_;
    }
}
std::string MessageWithOptionDialog::ShownText() const {
    return TextOf(LBL_MESSAGE);
}
void MessageWithOptionDialog::OnOption() {
    Click();
    CloseThenRun(this, OnOptionButton);
}
void MessageWithOptionDialog::OnBack() {
    Click();
    CloseThenRun(this, OnBackButton);
}
void MessageWithOptionDialog::BindHandlers(HandlerTable& t) {
    t.Add("OnOption", this, &MessageWithOptionDialog::OnOption);
    t.Add("OnBack", this, &MessageWithOptionDialog::OnBack);
}
void MessageWithOptionDialog::Reflect(sky::Fields& f) {
    BaseDialog::Reflect(f);
    f("LBL_MESSAGE", LBL_MESSAGE);
    f("BTN_OPTION", BTN_OPTION);
    f("LBL_OPTION", LBL_OPTION);
    f("LBL_CLOSE", LBL_CLOSE);
}

SKY_REGISTER_COMPONENT(MessageWithOptionDialog);
