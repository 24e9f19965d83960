// The colours that tell the player something (whose side, how much health, what a box does, what
// state a mission is in), one set per colour mode. The normal set is the game's own look; the
// red-green set keeps every pair apart on the blue-yellow axis and by lightness, the blue-yellow
// set on the red-cyan axis and by lightness, so a player with either kind of colour blindness tells
// them apart (tests/visuals/ColourModeTest.cpp measures it on rendered pixels).
#pragma once
#include <string_view>

#include "platform/Math.h"

enum class ColourMode : int { Normal = 0, RedGreen = 1, BlueYellow = 2 };
inline constexpr int kColourModes = 3;

// What a colour means.
enum class ColourRole : int {
    Player1,       // the left side: avatar ring, energy label, edge marker
    Player2,       // the right side
    Player1Energy, // the energy figure under the side's label
    Player2Energy,
    Health,        // the health bar's fill
    DamageTrail,   // the bar's trailing damage, what the last hits took
    HitBody,       // the hit-box view: where a fighter can be hit
    HitAttack,     // an armed or connected melee attack
    HitSkill,      // a blast's or beam's box
    HitOther,      // any other collider
    MissionReady,  // a mission whose reward can be claimed
    MissionOpen,   // a mission still under way
    MissionClaimed // a mission whose reward was taken
};
inline constexpr int kColourRoles = 13;

struct ColourPalette {
    // The colour of `role` in `mode` (an out-of-range mode reads as normal).
    static sky::Color Of(ColourRole role, ColourMode mode);
    // In the mode the player chose.
    static sky::Color Of(ColourRole role);
    static ColourMode Current();
    // "NORMAL", "RED-GREEN", "BLUE-YELLOW": the settings row's value.
    static std::string_view Name(ColourMode mode);
    // The mode stored under "ColourMode", clamped into range.
    static ColourMode FromStored(int value);
};
