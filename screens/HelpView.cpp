/*
 * Plays the back sound and returns to the previous view when the page's close handler is called.
 */
#include "screens/HelpView.h"

#include "platform/Assets.h"
#include "screens/ScreenFlow.h"
#include "screens/ViewManager.h"

void HelpView::OnClose() {
    ScreenFlow::Sound(MenuSoundIndex::BACK);
    ViewManager::SwitchPrevious();
}

void HelpView::BindHandlers(HandlerTable& t) {
    t.Add("OnClose", this, &HelpView::OnClose);
}

SKY_REGISTER_COMPONENT(HelpView);
