/*
 * Holds the fight's moves and the other keys as two fixed tables, and turns a line's input
 * template into words for the player's device. Find looks an id up across both tables, and
 * InputFor takes the line found and picks its wording. The tables are built once and do not change
 * afterwards, so references and pointers into them stay valid for the run.
 */
#include "foundation/MoveGuide.h"

namespace {

// Written from what the fighter states listen to: the idle and move states turn KI into a blast,
// ATK into the combo and TELEPORT into the dash; the charge state turns ATK into the strong
// attack, KI into the ultimate beam and a BLOCK press into the counter; entering the charge state
// with a full bar transforms.
const std::vector<MoveLine> kMoves = {
    {"move", "MOVE AND FLY", "fly with {MOVE}", "Fighters fly freely anywhere in the stage."},
    {"combo", "ATTACK COMBO", "press {ATK} again and again",
     "Each press during a swing chains the next hit, up to four in a row."},
    {"block", "BLOCK", "hold {BLOCK}",
     "Combo hits, KI blasts and strong attacks do no damage while you hold it; the "
     "teleport strike and the ultimate beam break through."},
    {"charge", "CHARGE KI", "hold {CHARGE}",
     "Fills your KI bar while you hold it; you cannot move meanwhile."},
    {"blast", "KI BLAST", "press {KI}", "Fires an energy blast at the opponent; each blast spends some KI."},
    {"strong", "STRONG ATTACK", "hold {CHARGE}, then press {ATK}",
     "A dashing strike that knocks the opponent flying."},
    {"teleport", "TELEPORT", "press {TELEPORT}",
     "Vanish and strike a guarding, flying or beam-charging opponent; costs KI."},
    {"counter", "COUNTER", "hold {CHARGE}, then press {BLOCK}",
     "Opens a short counter stance: a combo hit or teleport strike landing during it is struck back."},
    {"transform", "TRANSFORM", "with a full KI bar, let go of {CHARGE} and hold it again",
     "Spends 50 KI to reach the next form, with more power, speed and health."},
    {"ultimate", "ULTIMATE BEAM", "hold {CHARGE}, then press {KI}",
     "Fires a charged beam across the stage; it costs a lot of KI."},
    {"struggle", "BEAM STRUGGLE", "press {SCREEN_TAP} again and again",
     "When two beams meet, the faster presser pushes both beams into the other fighter."},
};

// The training lines name fixed keys, so they also write out a pad and a touch text; without the
// latter InputFor would tell a touch player to "press F1". The pause line needs neither, because
// its input has a placeholder.
const std::vector<MoveLine> kOther = {
    {"pause", "PAUSE", "press {PAUSE}", "Stops the fight: resume, read the help or quit from there."},
    {"practice", "TRAINING: PANEL", "press F1",
     "Opens the practice panel: what the dummy does, energy, health, read-outs.", "click the right stick",
     "PRACTICE on the pause screen"},
    {"freeze", "TRAINING: FRAME STEP", "press F, then . for each frame",
     "Stops the fight and steps it one frame at a time.",
     "pull the right trigger for each frame (Frame step in the practice panel runs it again)",
     "Frame step in the practice panel"},
    {"reset", "TRAINING: RESET", "press R", "Puts both fighters back at their start.", "click the left stick",
     "Reset positions in the practice panel"},
    {"record", "TRAINING: RECORD", "press T",
     "Records 10 s of the dummy moved by your controls; T again plays it back.", "pull the left trigger",
     "Record the dummy in the practice panel"},
};

// The on-screen control a mouse or touch player uses for an action.
std::string TouchControl(const std::string& action) {
    // These three do not read well as "the X button", so they are caught before the general form
    // below.
    if (action == "MOVE") return "the stick";
    if (action == "SCREEN_TAP") return "the screen";
    if (action == "PAUSE") return "the pause button";
    return "the " + action + " button";
}

} // namespace

namespace MoveGuide {

const std::vector<MoveLine>& Moves() {
    return kMoves;
}

const std::vector<MoveLine>& OtherKeys() {
    return kOther;
}

// The match is exact and the fight moves are searched first, so an id present in both tables would
// give the fight move.
const MoveLine* Find(const std::string& id) {
    for (const auto* list : {&kMoves, &kOther})
        for (const MoveLine& l : *list)
            if (l.id == id) return &l;
    return nullptr;
}

// A written-out pad or touch text wins over the template. After that, keys and pad buttons come
// from the bindings, while mouse and touch have the placeholders replaced here.
std::string InputFor(const MoveLine& line, sky::InputDevice device) {
    if (device == sky::InputDevice::Gamepad && !line.pad.empty()) return line.pad;
    if (sky::IsPointing(device) && !line.touch.empty()) return line.touch;
    if (!sky::IsPointing(device)) return sky::Bindings::Format(line.input, device);
    std::string out;
    const std::string& t = line.input;
    for (size_t i = 0; i < t.size();) {
        // npos stands both for an ordinary character and for a "{" with no "}" after it; either
        // way the character is copied as it is.
        size_t close = t[i] == '{' ? t.find('}', i + 1) : std::string::npos;
        if (close == std::string::npos) {
            out += t[i++];
            continue;
        }
        // In "press {ATK} again and again" the brace is at 6 and close is 10, so substr(7, 3)
        // gives "ATK" and copying resumes at 11.
        out += TouchControl(t.substr(i + 1, close - i - 1));
        i = close + 1;
    }
    // A screen is tapped, not pressed.
    if (size_t at = out.find("press the screen"); at != std::string::npos) out.replace(at, 5, "tap");
    // "press {SCREEN_TAP} again and again" leaves here as "tap the screen again and again".
    return out;
}

} // namespace MoveGuide
