// The game's narration for a player who cannot read the screen: screen names, the focused item,
// dialogs' text and fight events, spoken by the device's voice (platform/Speech) while the player's
// "Narration" option is on. Every line spoken is also a "speak" event of the automation stream, so
// a script can walk the menus by keyboard and check what was said. Frame thread only; Say returns
// at once whatever the voice is doing.
#pragma once
#include <optional>
#include <string>

class Narrator {
public:
    enum class Priority {
        Interrupt, // the line replaces whatever is being said or waiting (a new focus, a new screen)
        Queue,     // the line follows what is being said (a dialog's text after its title)
    };
    // The player's switch (AccessOptions::narration).
    static bool On();
    // Speaks `text` when narration is on; nothing otherwise.
    static void Say(const std::string& text, Priority priority = Priority::Interrupt);
    // Speaks whatever the switch says: the first start's offer to turn narration on.
    static void SayAlways(const std::string& text, Priority priority = Priority::Interrupt);
    // Stops the current line and every waiting one.
    static void Silence();
    // Why the voice cannot speak on this device (said once in the log when narration is used);
    // nullopt when it can or is not known yet.
    static std::optional<std::string> Unavailable();
    // Forgets that the lack of a voice was reported (tests).
    static void Reset();
};
