/*
 * Shows the rating question when a flag set elsewhere asks for it, and pays for a yes.
 */
#include "screens/RatingDialog.h"

#include "foundation/Settings.h"
#include "platform/Assets.h"
#include "progress/PlayerProgress.h"
#include "screens/ConsentPanel.h"
#include "screens/DialogManager.h"
#include "screens/ScreenFlow.h"

void RatingDialog::ShowPending() {
    if (!pending) return;
    // Cleared before showing, so one request gives one dialog.
    pending = false;
    DialogManager::Show(DialogIndex::RatingDialog);
}

void RatingDialog::OnYes() {
    if (!StartOnce("rate")) return; // the reward is paid once per showing
    ScreenFlow::Sound(MenuSoundIndex::CLICK);
    DialogManager::Hide(this);
    PlayerProgress* dm = PlayerProgress::I();
    // RewardView asks while the counter is at most 11, so 12 ends the prompts.
    dm->saveData.ratingCounter = kNoMorePrompts;
    dm->AddDiamond(kReward);
    dm->SaveGameData();
    OpenGameAddress(Settings::storeUrl);
}

// Leaves ratingCounter alone, so a later win can ask again.
void RatingDialog::OnNo() {
    ScreenFlow::Sound(MenuSoundIndex::CLICK);
    DialogManager::Hide(this);
}

void RatingDialog::BindHandlers(HandlerTable& t) {
    t.Add("OnYes", this, &RatingDialog::OnYes);
    t.Add("OnNo", this, &RatingDialog::OnNo);
}

SKY_REGISTER_COMPONENT(RatingDialog);
