// Virtual controls by name: axes "Horizontal" / "Vertical" (-1..1) and the fight's buttons (the
// button actions of Bindings: "ATK", "KI", ...), the menus' and the training room's, plus the back
// key. Fed once per frame, before
// Update, from the keyboard, gamepads, the on-screen stick and buttons, and scripts. The sampled
// frame is a plain record so runs can be recorded and replayed exactly.
#pragma once
#include <map>
#include <string>

#include "platform/Object.h"

namespace sky {

struct InputFrame {
    std::map<std::string, float> axes;
    std::map<std::string, bool> buttons; // held this frame
    bool back = false;                   // back key went down this frame
    bool tap = false;                    // a screen tap this frame (GetScreenTap)
    bool operator==(const InputFrame&) const = default;
};

class Input {
public:
    static float GetAxis(const std::string& name);
    static bool GetButton(const std::string& name);     // held
    static bool GetButtonDown(const std::string& name); // went down this frame
    static bool GetButtonUp(const std::string& name);
    static bool GetBackKeyDown();
    // A tap anywhere on the screen this frame (mouse or touch), besides SCREEN_TAP.
    static bool GetScreenTap();
    // Is this one of the fight's buttons (Bindings::ButtonActions)?
    static bool IsButtonName(const std::string& name);

    // Feeding, for the sources and scripts: values set during a frame are seen by the next sample.
    static void SetAxis(const std::string& source, const std::string& axis, float value);
    static void SetButton(const std::string& source, const std::string& button, bool held);
    static void PressBack();
    static void Tap();
    // Takes the back key or a button's press away from the rest of this frame: the screen that
    // acted on it is the only one that does.
    static void ConsumeBack();
    static void ConsumeButton(const std::string& name);
    // A pause screen, dialog or panel closed this frame: every fight button held now stops
    // counting, this frame included, until it is let go. So the press that closed it (A or J on
    // RESUME, B going back) and anything held through the pause never act in the fight; the next
    // press does.
    static void HoldUntilReleased();
    // Game controllers connected now, as the window backend reports them (0 elsewhere). Not part
    // of the recorded frame: a pause for an unplugged pad is the player's, not the fight's.
    static void SetPadsConnected(int count);
    static int PadsConnected();
    // The key or pad button that went down last this frame, by its binding name ("J", "a"), for
    // the controls screen to capture; empty when none. Not part of the recorded frame.
    static void NotePressed(const std::string& name, bool pad);
    static std::string PressedKey();
    static std::string PressedPad();
    // Samples every source into the frame record (engine, once per frame).
    static void Sample();
    static const InputFrame& current();
    // Online play samples the controls once per shown frame and may then run several fight
    // frames: while held, a sample keeps the frame record, and from the second one on nothing
    // counts as going down (so a screen acts on a press once).
    static void HoldSamples(bool held);
    // Replay: overrides the next sample with a recorded frame.
    static void InjectFrame(const InputFrame& f);
    static void Reset();
};

} // namespace sky

// The on-screen stick and buttons that feed Input under the source "touch".
#include "platform/OnScreenControls.h"
