/*
 * Lets the player type a gift code on drawn keys, sends it and reports the answer in a message
 * dialog. The keys call OnKeyChar with their index into kKeyChars, which stores letters as
 * capitals; lowerCase_ decides how they are shown and typed. OnUse sets waiting until the answer
 * arrives, and while it is set both the keys and a second send are ignored.
 */
#include "screens/GiftCodeDialog.h"

#include <string_view>

#include "audio/Narrator.h"
#include "platform/Assets.h"
#include "platform/Fields.h"
#include "platform/UI.h"
#include "progress/GiftCodes.h"
#include "screens/DialogManager.h"
#include "screens/ScreenFlow.h"

namespace {
// A code said one character at a time, small letters named as such ("A, small b, 3").
std::string Spelt(const std::string& code) {
    std::string out;
    for (char c : code) {
        if (!out.empty()) out += ", ";
        if (c >= 'a' && c <= 'z') out += "small ";
        out += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return out;
}
} // namespace

void GiftCodeDialog::Setup(DialogParamsPtr) {
    ScreenFlow::SetText(DeviceIDText, "User ID: " + GiftCodes::I()->GetShortUDID());
    // The code can be typed at once, without a tap on the field first.
    if (GiftCodeField) sky::UI::Focus(GiftCodeField);
    // The dialog is pooled and may return with small letters on from its last showing, so the flag
    // is reset and the key labels redrawn to match.
    lowerCase_ = false;
    ShowKeyCase();
}

void GiftCodeDialog::ShowKeyCase() {
    // Keys below 10 have no case and keep their labels. From there up to the case key the entries
    // must be capital letters, since the shift in the loop turns 'C' into 'c' by distance alone.
    for (int i = 10; i < kCaseKey; ++i)
        if (sky::Node* n = FindChildDeep(node(), "Key" + std::to_string(i)))
            if (auto* t = n->GetComponentInChildren<sky::Text>()) {
                char c = kKeyChars[i];
                t->text = std::string(1, lowerCase_ ? static_cast<char>(c - 'A' + 'a') : c);
            }
    // The case key shows what a press will bring, not what is on now: "A-Z" while small letters
    // are active.
    if (sky::Node* n = FindChildDeep(node(), "Key" + std::to_string(kCaseKey)))
        if (auto* t = n->GetComponentInChildren<sky::Text>()) t->text = lowerCase_ ? "A-Z" : "a-z";
}

void GiftCodeDialog::OnKeyChar(int index) {
    if (!GiftCodeField || waiting) return;
    std::string& text = GiftCodeField->text;
    const int chars = static_cast<int>(std::string_view(kKeyChars).size());
    // The case and delete keys are handled before the range check, so they work whether or not
    // their numbers lie inside kKeyChars.
    if (index == kCaseKey) {
        lowerCase_ = !lowerCase_;
        ShowKeyCase();
        Narrator::Say(lowerCase_ ? "Small letters" : "Capital letters");
        return;
    }
    if (index == kDeleteKey) {
        if (!text.empty()) text.pop_back();
        Narrator::Say(text.empty() ? "Empty" : "Code " + Spelt(text));
        return;
    }
    if (index < 0 || index >= chars) return;
    // A limit of zero or less on the field counts as none set, and 64 characters apply instead.
    const size_t limit =
        GiftCodeField->characterLimit > 0 ? size_t(GiftCodeField->characterLimit) : size_t(64);
    if (text.size() >= limit) return;
    char c = kKeyChars[index];
    if (lowerCase_ && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    text += c;
    // The character went straight into the field's string, which tells nobody, so the change
    // callback is called by hand.
    if (GiftCodeField->onValueChanged) GiftCodeField->onValueChanged(text);
    Narrator::Say("Code " + Spelt(text));
}

std::string GiftCodeDialog::ShownText() const {
    return DeviceIDText ? DeviceIDText->text : std::string();
}

std::string GiftCodeDialog::ResultMessage(int returnCode) {
    auto r = static_cast<GiftCodes::eReturnCode>(returnCode);
    // None stands for no error, which makes it the success case.
    if (r == GiftCodes::eReturnCode::None) return "Gift received!";
    return std::string("Gift code error: ") + GiftCodes::ReturnCodeName(r) + ".";
}


void GiftCodeDialog::OnUse() {
    if (waiting || !StartOnce("redeem")) return; // one request at a time
    std::string code = GiftCodeField ? GiftCodeField->text : std::string();
    // The code was copied first. The field is emptied without waiting for the answer, so a refused
    // code has to be typed again.
    if (GiftCodeField) GiftCodeField->text.clear();
    // Set before sending, so that an answer arriving during the call itself is not overwritten by
    // it.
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
    // Works only while this dialog is on top; DialogManager refuses it when a message lies over
    // it.
    DialogManager::Hide(this);
}

void GiftCodeDialog::BindHandlers(HandlerTable& t) {
    t.Add("OnUse", this, &GiftCodeDialog::OnUse);
    t.Add("OnClose", this, &GiftCodeDialog::OnClose);
    // The only handler here that takes an argument, the index of the pressed key.
    t.Add("OnKeyChar", this, &GiftCodeDialog::OnKeyChar);
}

void GiftCodeDialog::Reflect(sky::Fields& f) {
    BaseDialog::Reflect(f);
    f("GiftCodeField", GiftCodeField);
    f("DeviceIDText", DeviceIDText);
}

SKY_REGISTER_COMPONENT(GiftCodeDialog);
