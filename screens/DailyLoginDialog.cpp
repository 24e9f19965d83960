#include "screens/DailyLoginDialog.h"

#include "platform/Assets.h"
#include "platform/Fields.h"
#include "screens/DialogManager.h"
#include "screens/ScreenFlow.h"

// The bonus is paid by the claim (DailyMissionRules::ClaimLoginReward), in the same write as the
// day it marks; the dialog only tells the player.
void DailyLoginDialog::Setup(DialogParamsPtr) {}

// Gives an empty string when no label is attached.
std::string DailyLoginDialog::ShownText() const {
    return LBL_MESSAGE ? LBL_MESSAGE->text : std::string();
}

void DailyLoginDialog::OnOK() {
    ScreenFlow::Sound(MenuSoundIndex::CLICK);
    DialogManager::Hide(this);
}

void DailyLoginDialog::BindHandlers(HandlerTable& t) {
    t.Add("OnOK", this, &DailyLoginDialog::OnOK);
}

void DailyLoginDialog::Reflect(sky::Fields& f) {
    BaseDialog::Reflect(f);
    f("LBL_MESSAGE", LBL_MESSAGE);
}

SKY_REGISTER_COMPONENT(DailyLoginDialog);
