// The in-battle help page: every move and the pause key at a glance, written from the move guide
// with the keys in effect for the device in hand; Close returns to the pause screen.
#pragma once
#include <string>
#include <vector>

#include "platform/Bindings.h"
#include "platform/UI.h"
#include "screens/View.h"

class HelpView : public View {
public:
    std::vector<sky::Text*> cells; // one line each, in the guide's order

    // The lines the page shows for a device.
    static std::vector<std::string> Lines(sky::InputDevice device);

    void Setup(ViewParamsPtr viewParams) override;
    void Update() override;
    void OnClose();
    void BindHandlers(HandlerTable& t) override;
    void Reflect(sky::Fields& f) override;

private:
    void Show();
    int shownRevision_ = -1;
};
