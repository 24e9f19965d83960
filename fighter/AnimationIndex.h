// Names of the fighter animations used by the states; several moves share one animation.
#pragma once

namespace AnimationIndex {
// A new or changed value here must also be entered in kAllNames below, which lists each shared
// name once. The spelling is part of the name the skeleton must carry, so correcting it here alone
// would break the match. INTRO, PREPARE and SHOW_UP use this animation too, so its name can't tell
// which of the four is meant.
inline constexpr const char* WIN = "Tranform_2_2";
inline constexpr const char* INTRO = "Tranform_2_2";
inline constexpr const char* IDLE = "idle_3_1";
inline constexpr const char* PREPARE = "Tranform_2_2";
inline constexpr const char* SHOW_UP = "Tranform_2_2";
inline constexpr const char* BLOCK = "Block";
// The counter itself has no animation of its own name; only its preparation does.
inline constexpr const char* COUNTER = "Push";
inline constexpr const char* COUNTER_PREPARE = "Counter_prepare";
inline constexpr const char* CHARGE = "buff_power_2_1_2";
// Differs from the name shared by WIN and INTRO only in its digits.
inline constexpr const char* TRANSFORM = "Tranform_1_1";
inline constexpr const char* MOVE_UP = "Move_Up";
inline constexpr const char* MOVE_DOWN = "Move_Down";
inline constexpr const char* MOVE_FORWARD = "Move_Forward";
inline constexpr const char* MOVE_BACK = "Move_Back";
inline constexpr const char* JUMP_UP = "Jump_Up_1_1";
inline constexpr const char* JUMP_DOWN = "Jump_Down_1_1";
inline constexpr const char* ATK_COMBO_0 = "Atk_Combo_0";
// The numbers of constants and animations don't run in parallel: index 1 plays Atk_Combo_7, while
// Atk_Combo_1 serves two of the teleport attacks.
inline constexpr const char* ATK_COMBO_1 = "Atk_Combo_7";
inline constexpr const char* ATK_COMBO_2 = "Atk_Combo_2";
inline constexpr const char* ATK_COMBO_3 = "Atk_Combo_3";
inline constexpr const char* SUPER_ATK = "Atk_Strong_1";
inline constexpr const char* SUPER_ATK_DASH = "Atk_Strong_Dash";
inline constexpr const char* NORMAL_SKILL_0 = "Normal_Skill_0";
inline constexpr const char* NORMAL_SKILL_1 = "Normal_Skill_1";
inline constexpr const char* ULTIMATE_SKILL = "Skill_Ultimate_1";
inline constexpr const char* HIT_NORMAL_0 = "Hit_Normal_0";
inline constexpr const char* HIT_NORMAL_1 = "Hit_Normal_1";
// Same animation as HIT_NORMAL_1, so changing that one's look changes the hard hit as well.
inline constexpr const char* HIT_HARD = "Hit_Normal_1";
inline constexpr const char* DEAD = "Hit_die";
// Shared with DEAD, so a playing Hit_die doesn't by itself mean the fighter is dead.
inline constexpr const char* FALL = "Hit_die";
inline constexpr const char* TELEPORT = "Teleport";
// Up and forward share one animation; down and back each have their own.
inline constexpr const char* TELEPORT_ATK_UP = "Atk_Combo_1";
inline constexpr const char* TELEPORT_ATK_DOWN = "Atk_Combo_4";
inline constexpr const char* TELEPORT_ATK_FORWARD = "Atk_Combo_1";
inline constexpr const char* TELEPORT_ATK_BACK = "Atk_Combo_5";

// Every distinct animation name a fighter skeleton must carry.
inline constexpr const char* kAllNames[] = {
    "Tranform_2_2",    "idle_3_1",         "Block",           "Push",
    "Counter_prepare", "buff_power_2_1_2", "Tranform_1_1",    "Move_Up",
    "Move_Down",       "Move_Forward",     "Move_Back",       "Jump_Up_1_1",
    "Jump_Down_1_1",   "Atk_Combo_0",      "Atk_Combo_7",     "Atk_Combo_2",
    "Atk_Combo_3",     "Atk_Strong_1",     "Atk_Strong_Dash", "Normal_Skill_0",
    "Normal_Skill_1",  "Skill_Ultimate_1", "Hit_Normal_0",    "Hit_Normal_1",
    "Hit_die",         "Teleport",         "Atk_Combo_1",     "Atk_Combo_4",
    "Atk_Combo_5"};
} // namespace AnimationIndex
