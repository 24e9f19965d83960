// Gives the bindings the fight's actions in the order the controls screen, the help and the
// training room's input display show them; the window's input, scripts, the automation bot and the
// read-outs then take the list from the bindings.
#include "fighter/FightActions.h"

#include <vector>

#include "platform/Bindings.h"

namespace {

std::vector<sky::Bindings::Action> AllActions() {
    std::vector<sky::Bindings::Action> all = {
        {"UP", "W", "", false, ""},
        {"DOWN", "S", "", false, ""},
        {"LEFT", "A", "", false, ""},
        {"RIGHT", "D", "", false, ""},
    };
    for (const FightButtonAction& b : kFightButtons)
        all.push_back({b.name, b.defaultKey, b.defaultPad, true, ""});
    // The beam struggle's push; a tap of the screen pushes too. Files and layouts name it
    // "SCREEN_TAB".
    all.push_back({"SCREEN_TAP", "Space", "leftshoulder", true, "SCREEN_TAB"});
    // Player 2 on the same keyboard: the arrows and the number pad (a second pad plays with the
    // pad buttons above).
    struct KeyOnly {
        const char *name, *key, *stored;
    };
    for (const KeyOnly& a : {KeyOnly{"P2_UP", "Up", ""},
                             {"P2_DOWN", "Down", ""},
                             {"P2_LEFT", "Left", ""},
                             {"P2_RIGHT", "Right", ""},
                             {"P2_ATK", "Keypad 1", ""},
                             {"P2_KI", "Keypad 2", ""},
                             {"P2_TELEPORT", "Keypad 3", ""},
                             {"P2_BLOCK", "Keypad 4", ""},
                             {"P2_CHARGE", "Keypad 5", ""},
                             {"P2_SCREEN_TAP", "Keypad 0", "P2_SCREEN_TAB"}})
        all.push_back({a.name, a.key, "", false, a.stored});
    return all;
}

const bool fightActionsInstalled = (sky::Bindings::SetActions(AllActions()), true);

} // namespace
