// Which keyboard key and which gamepad button fire each fight action. The window backend reads
// the bindings in effect every frame; screens print them (help, tutorial, on-screen buttons), so
// what the player is told is always what the game listens to. Stored as "bindings.json" in the
// configuration folder. Keys are stored by their place on the keyboard, named as SDL names the
// key at that place on a US layout ("J", "Left Shift", "Space"), so play does not change with the
// layout; labels name the key as the player's layout prints it (the key a US layout calls "W" is
// labelled "Z" on a French one). Pad buttons go by the controller database's names ("a", "x",
// "rightshoulder").
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Json.h"
#include "platform/UI.h"

namespace sky {

// Pointer is a mouse; Touch a finger on the screen. Both press the on-screen controls, but only a
// finger means no keyboard is at hand, so prompts name no keys then.
enum class InputDevice { Keyboard, Gamepad, Pointer, Touch };
inline bool IsPointing(InputDevice d) {
    return d == InputDevice::Pointer || d == InputDevice::Touch;
}

class Bindings {
public:
    // A fight action the player binds: its name (a virtual button of Input, or a direction of the
    // movement axes), its default key and pad button ("" for none), and whether it is a button.
    // `stored` is the name files already have for it where that differs (bindings files, layouts,
    // scripts and recordings made before the action got its present name): read as well as
    // `name`, and the one written, so older and newer builds read each other's files.
    struct Action {
        std::string name, key, pad;
        bool button = true;
        std::string stored;
    };
    // The game's list of actions, given once at start-up by the layer that owns the fight's
    // inputs: the defaults, the orders below and what Load accepts follow it.
    static void SetActions(std::vector<Action> actions);
    // Every fight action with a keyboard key, in the order the controls screen lists them.
    static const std::vector<std::string>& KeyActions();
    // The actions a pad button fires (movement stays on the stick and d-pad).
    static const std::vector<std::string>& PadActions();
    // The actions that are buttons (Input's fight buttons), in the same order.
    static const std::vector<std::string>& ButtonActions();
    // The action a name read from a file or a layout means: the action whose stored name it is,
    // otherwise the name itself (then the reference is to the argument: keep it while in use).
    static const std::string& ActionNamed(const std::string& name);
    // The name files have for an action (its stored name, or the action's own).
    static const std::string& StoredName(const std::string& action);

    static std::string Key(const std::string& action);
    static std::string Pad(const std::string& action);
    static std::string DefaultKey(const std::string& action);
    static std::string DefaultPad(const std::string& action);

    // Binds a key (or pad button) to an action. Refused with a reason, and nothing changes, when
    // another action already uses it, when it is a key the menus need (arrows, Enter, Escape,
    // Backspace, F11) or the pad's Back/Start/d-pad, or when the name is unknown.
    static Result<bool> SetKey(const std::string& action, const std::string& key);
    static Result<bool> SetPad(const std::string& action, const std::string& button);
    static void ResetToDefaults();
    // While two people fight on this machine: the keyboard is split (player 1 keeps W A S D and
    // the letters, the arrows and the number pad are player 2's "P2_" actions) and the second pad
    // plays for player 2. Otherwise every key and pad plays for player 1.
    static bool TwoPlayers();
    static void SetTwoPlayers(bool on);
    // Which player (1 or 2) the first pad plays for while two people fight; the second pad plays
    // for the other one. Stored with the table ("players": {"firstPad": 1}); reset with it.
    static int FirstPadPlayer();
    static void SetFirstPadPlayer(int player);
    static bool IsBindableKey(const std::string& key);

    // The file in the configuration folder. Load keeps the defaults for anything missing, unknown
    // or conflicting (one warning line names the file and the key); names of sections, actions,
    // keys and buttons are read whatever their case, and a section the game does not know is
    // warned about. Save hands the whole table to
    // the background writer: false when there is no file or its previous write failed.
    static std::string Path();
    static void Load(const std::string& path);
    // The same from text already read; `where` names it in warnings.
    static void LoadText(const std::string& text, const std::string& where);
    static bool Save();
    static Json ToJson();

    // Labels for prompts: the key or pad button in effect, as the player sees it on the device.
    static std::string KeyLabel(const std::string& key);
    // What the player's keyboard layout calls the key at a stored place ("W" -> "Z" on AZERTY);
    // installed by the window backend, which can ask the system. None: the stored name.
    using KeyNamer = std::function<std::string(const std::string& key)>;
    static void SetKeyNamer(KeyNamer namer);
    static std::string PadLabel(const std::string& button);
    // The prompt for an action on the given device; "MOVE" is the four movement keys or the stick.
    static std::string Prompt(const std::string& action, InputDevice device);
    // Replaces every "{ACTION}" in a text by Prompt(ACTION, device), "{PAD_ACTION}" and
    // "{KEY_ACTION}" by the prompt of that device; other text stays as written.
    static std::string Format(const std::string& text, InputDevice device);

    // The device the player used last (keyboard, a pad, the mouse or a finger). The backends report
    // it; prompts follow it.
    static InputDevice LastDevice();
    static void SetLastDevice(InputDevice d);
    // Counts changes to the table or the device, so labels know when to redraw.
    static int Revision();
};

// A label whose text is a template with "{ACTION}" placeholders, filled from the bindings in
// effect for the device in use (a keyboard player reads "J", a pad player reads "A").
class BindingText : public Component {
public:
    std::string format;
    // Keyboard or pad only: "" follows the last device, "keyboard" or "gamepad" fixes one.
    std::string device;
    // Shown instead while a finger is the device in use (no keys at hand): the on-screen names.
    std::string touch;
    void Reflect(Fields& f) override;
    void OnEnable() override;
    void Update() override;
    void Refresh();

private:
    int shown_ = -1;
};

} // namespace sky
