/*
 * Fades the credits in on arrival; closing plays the back sound and passes the switch to the
 * previous view to FadeThen.
 */
#include "screens/CreditView.h"

#include "platform/Assets.h"
#include "screens/ScreenFlow.h"
#include "screens/ViewManager.h"

void CreditView::WalkedIn() {
    ScreenFlow::FadeOut();
}

void CreditView::OnClose() {
    ScreenFlow::Sound(MenuSoundIndex::BACK);
    ScreenFlow::FadeThen([] { ViewManager::SwitchPrevious(); });
}

void CreditView::BindHandlers(HandlerTable& t) {
    t.Add("OnClose", this, &CreditView::OnClose);
}

SKY_REGISTER_COMPONENT(CreditView);
