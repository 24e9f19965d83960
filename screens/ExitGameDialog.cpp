/*
 * Answers the two buttons of the quit question: OnOK asks the current engine, if there is one, to
 * quit, and OnCancel plays a click and hides the dialog.
 */
#include "screens/ExitGameDialog.h"

#include "platform/Assets.h"
#include "platform/Engine.h"
#include "screens/DialogManager.h"
#include "screens/ScreenFlow.h"

void ExitGameDialog::OnOK() {
    if (sky::Engine* e = sky::Engine::Current()) e->RequestQuit();
}

void ExitGameDialog::OnCancel() {
    ScreenFlow::Sound(MenuSoundIndex::CLICK);
    DialogManager::Hide(this);
}

void ExitGameDialog::BindHandlers(HandlerTable& t) {
    t.Add("OnOK", this, &ExitGameDialog::OnOK);
    t.Add("OnCancel", this, &ExitGameDialog::OnCancel);
}

SKY_REGISTER_COMPONENT(ExitGameDialog);
