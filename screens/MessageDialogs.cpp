// The three generic dialogs every screen uses to talk to the player. Each button plays the click,
// closes its dialog, then runs the caller's callback.
#include "platform/Assets.h"
#include "platform/Fields.h"
#include "screens/DialogManager.h"
#include "screens/MessageDialog.h"
#include "screens/MessageWithOptionDialog.h"
#include "screens/YesNoDialog.h"
#include "services/AudioManager.h"

namespace {
void Click() {
    AudioManager::I()->PlaySound(MenuSoundIndex::CLICK);
}
// A null label is skipped, so a layout without it still works with the same Setup code.
void SetText(sky::Text* label, const std::string& s) {
    if (label) label->text = s;
}
std::string TextOf(const sky::Text* label) {
    return label ? label->text : std::string();
}
// The callback arrives as a reference to the dialog's own member, which Setup clears. Without the
// local copy, a callback that shows this dialog again would destroy the function while it is still
// running.
void CloseThenRun(BaseDialog* dialog, const Action& callback) {
    Action keep = callback; // the dialog may be set up again by the callback
    // Hidden before the callback runs, so a dialog that the callback shows is not closed again by
    // this call.
    DialogManager::Hide(dialog);
    // A caller may leave a callback unset; the button then just closes the dialog.
    if (keep) keep();
}
} // namespace

// MessageDialog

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

// YesNoDialog

void YesNoDialog::Setup(DialogParamsPtr p) {
    // Cleared before the cast, so a reused instance cannot run the previous caller's callbacks
    // when the new parameters are of another type.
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

// MessageWithOptionDialog

void MessageWithOptionDialog::Setup(DialogParamsPtr p) {
    OnOptionButton = nullptr;
    OnBackButton = nullptr;
    // On a failed cast the callbacks stay empty, while the labels keep what they last showed.
    auto* m = dynamic_cast<MessageWithOptionDialogParams*>(p.get());
    if (!m) return;
    SetText(LBL_MESSAGE, m->msg);
    OnOptionButton = m->OnOptionButton;
    OnBackButton = m->OnBackButton;
    if (BTN_OPTION) {
        // Setup runs again on the same instance. Without this removal the listeners would add up,
        // and after three Setups one press would call OnOption three times.
        BTN_OPTION->RemoveAllListeners();
        BTN_OPTION->AddListener([this] { OnOption(); });
    }
    SetText(LBL_OPTION, m->option);
    // Designed caption first; the caller's replaces it only when it says something. The designed
    // one is remembered because this instance is reused by later dialogs.
    if (LBL_CLOSE) {
        // Read once, before the first overwrite; a later read would pick up a caller's caption
        // instead. With a designed "Close", a first caller passing "Claim" shows "Claim", and a
        // second passing nothing gets "Close" back.
        if (!designedCloseKnown_) {
            designedClose_ = LBL_CLOSE->text;
            designedCloseKnown_ = true;
        }
        // An unset caption and an empty one are treated alike: both bring the designed text back.
        LBL_CLOSE->text =
            (m->defaultOption && !m->defaultOption->empty()) ? *m->defaultOption : designedClose_;
    }
}
std::string MessageWithOptionDialog::ShownText() const {
    return TextOf(LBL_MESSAGE);
}
void MessageWithOptionDialog::OnOption() {
    // The click plays before the dialog is hidden and before the callback, which may itself change
    // the screen.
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

SKY_REGISTER_COMPONENT(MessageDialog);
SKY_REGISTER_COMPONENT(YesNoDialog);
SKY_REGISTER_COMPONENT(MessageWithOptionDialog);
