/*
 * Turns the back key into a click on one of the screen's own buttons, chosen by handler name.
 */
#include "screens/BackKey.h"

#include "platform/Input.h"
#include "platform/UI.h"

namespace BackKey {

const std::vector<std::string>& Handlers() {
    static const std::vector<std::string> h = {"OnBack",   "OnClose",    "OnCancel", "OnNo",
                                               "OnResume", "OnMainMenu", "OnOK"};
    return h;
}

bool Pressed() {
    return sky::Input::GetBackKeyDown() || sky::Input::GetButtonDown("UI_BACK");
}

bool PressBackButton(sky::Node* root) {
    if (!root) return false;
    auto under = [root](sky::Node* n) {
        for (; n; n = n->parent())
            if (n == root) return true;
        return false;
    };
    auto widgets = sky::UI::NavigableWidgets();
    // The names form the outer loop, so their order decides and not that of the widgets: an OnBack
    // button is clicked even if an OnOK button is listed before it.
    for (const std::string& name : Handlers())
        for (sky::Component* w : widgets) {
            auto* b = dynamic_cast<sky::Button*>(w);
            if (b && b->handler == name && under(b->node())) return b->Click();
        }
    return false;
}

} // namespace BackKey
