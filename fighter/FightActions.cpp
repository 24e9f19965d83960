// Gives the bindings the fight's actions in the order the controls screen, the help and the
// training room's input display show them; the window's input, scripts, the automation bot and the
// read-outs then take the list from the bindings.
#include "fighter/FightActions.h"

#include <vector>

#include "platform/Bindings.h"

namespace {

std::vector<sky::Bindings::Action> AllActions() {
    std::vector<sky::Bindings::Action> all = {
        {"UP", "W", "", false},
        {"DOWN", "S", "", false},
        {"LEFT", "A", "", false},
        {"RIGHT", "D", "", false},
    };
    for (const FightButtonAction& b : kFightButtons)
        all.push_back({b.name, b.defaultKey, b.defaultPad, true});
    // The beam struggle's push; a tap of the screen pushes too.
    all.push_back({"SCREEN_TAB", "Space", "leftshoulder", true});
    return all;
}

const bool fightActionsInstalled = (sky::Bindings::SetActions(AllActions()), true);

} // namespace
