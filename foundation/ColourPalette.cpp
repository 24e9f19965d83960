/*
 * Looks a colour up by role and colour mode in a constant table. The one-argument Of takes the
 * mode from the options in force through Current and hands over to the two-argument form. Mode
 * numbers pass through FromStored, which AccessOptions also uses when it loads, so a bad one
 * becomes Normal before it can index a column.
 */
#include "foundation/ColourPalette.h"

#include "foundation/AccessOptions.h"

namespace {

using C = sky::Color;

// One row per role, in the order of ColourRole; one column per mode.
constexpr C kTable[kColourRoles][kColourModes] = {
    // normal                 red-green                 blue-yellow
    {{0.35f, 0.8f, 1.0f}, {0.3f, 0.65f, 1.0f}, {0.15f, 0.85f, 0.85f}}, // Player1
    {{1.0f, 0.45f, 0.35f}, {1.0f, 0.65f, 0.1f}, {1.0f, 0.3f, 0.35f}},  // Player2
    {{0.55f, 0.9f, 1.0f}, {0.55f, 0.8f, 1.0f}, {0.55f, 0.95f, 0.95f}}, // Player1Energy
    {{1.0f, 0.75f, 0.5f}, {1.0f, 0.8f, 0.45f}, {1.0f, 0.6f, 0.62f}},   // Player2Energy
    {{0.32f, 0.92f, 0.45f}, {0.3f, 0.7f, 1.0f}, {0.2f, 0.9f, 0.85f}},  // Health
    {{1.0f, 0.32f, 0.18f}, {1.0f, 0.85f, 0.2f}, {1.0f, 0.25f, 0.35f}}, // DamageTrail
    {{0.25f, 1.0f, 0.45f}, {0.3f, 0.65f, 1.0f}, {0.2f, 0.9f, 0.85f}},  // HitBody
    {{1.0f, 0.2f, 0.2f}, {1.0f, 0.85f, 0.1f}, {1.0f, 0.25f, 0.3f}},    // HitAttack
    {{1.0f, 0.75f, 0.1f}, {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}},     // HitSkill
    {{0.7f, 0.7f, 0.8f}, {0.45f, 0.45f, 0.5f}, {0.45f, 0.45f, 0.5f}},  // HitOther
    {{0.24f, 0.86f, 0.52f}, {1.0f, 0.8f, 0.25f}, {0.2f, 0.9f, 0.85f}}, // MissionReady
    {{0.65f, 0.65f, 0.65f}, {0.4f, 0.4f, 0.42f}, {0.4f, 0.4f, 0.42f}}, // MissionOpen
    {{0.65f, 0.65f, 0.65f}, {0.35f, 0.7f, 1.0f}, {1.0f, 0.45f, 0.5f}}, // MissionClaimed
};

} // namespace

ColourMode ColourPalette::FromStored(int value) {
    return value >= 0 && value < kColourModes ? static_cast<ColourMode>(value) : ColourMode::Normal;
}

sky::Color ColourPalette::Of(ColourRole role, ColourMode mode) {
    // The mode is checked again because a caller can cast any integer to the enum: a mode of 7
    // reads the Normal column. A role outside the table gives white.
    const int h = static_cast<int>(role), m = static_cast<int>(FromStored(static_cast<int>(mode)));
    return h >= 0 && h < kColourRoles ? kTable[h][m] : sky::Color::white();
}

ColourMode ColourPalette::Current() {
    return FromStored(AccessOptions::Current().colourMode);
}

sky::Color ColourPalette::Of(ColourRole role) {
    return Of(role, Current());
}

std::string_view ColourPalette::Name(ColourMode mode) {
    switch (mode) {
    case ColourMode::RedGreen:
        return "RED-GREEN";
    case ColourMode::BlueYellow:
        return "BLUE-YELLOW";
    case ColourMode::Normal:
        // Normal leaves the switch to share the final return with values that match no enumerator,
        // so a name always comes back.
        break;
    }
    return "NORMAL";
}
