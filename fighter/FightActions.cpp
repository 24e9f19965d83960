// The fight's actions, listed once: the keys and pad buttons they start on, in the order the
// controls screen, the help and the training room's input display show them. The bindings, the
// window's input, scripts, the automation bot and the read-outs all take this list.
#include "platform/Bindings.h"

namespace {

const bool fightActionsInstalled = (sky::Bindings::SetActions({
                                        {"UP", "W", "", false},
                                        {"DOWN", "S", "", false},
                                        {"LEFT", "A", "", false},
                                        {"RIGHT", "D", "", false},
                                        {"ATK", "J", "a"},
                                        {"KI", "K", "x"},
                                        {"TELEPORT", "L", "b"},
                                        {"BLOCK", "U", "rightshoulder"},
                                        {"CHARGE", "I", "y"},
                                        // The beam struggle's push; also a tap of the screen.
                                        {"SCREEN_TAB", "Space", "leftshoulder"},
                                    }),
                                    true);

} // namespace
