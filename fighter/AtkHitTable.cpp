/*
 * Finds an animation's hit record by exact name in a fixed table; several names may share one
 * record.
 */
#include "fighter/AtkHitTable.h"

#include <utility>

bool HitIndexForAnimation(std::string_view animation, HitDataIndexName& out) {
    // The number in a name is not the combo step: Atk_Combo_7 gives ATK_COMBO_2, while Atk_Combo_1
    // gives DASH_ATK.
    static constexpr std::pair<std::string_view, HitDataIndexName> kTable[] = {
        {"Atk_Combo_0", HitDataIndexName::ATK_COMBO_1},
        {"Atk_Combo_7", HitDataIndexName::ATK_COMBO_2},
        {"Atk_Combo_2", HitDataIndexName::ATK_COMBO_3},
        {"Atk_Combo_3", HitDataIndexName::ATK_COMBO_4},
        {"Atk_Strong_1", HitDataIndexName::SUPER_ATK_1},
        {"Atk_Strong_Dash", HitDataIndexName::SUPER_ATK_PUSH},
        {"Atk_Combo_1", HitDataIndexName::DASH_ATK},
        {"Atk_Combo_4", HitDataIndexName::DASH_ATK},
        {"Atk_Combo_5", HitDataIndexName::DASH_ATK},
        {"Counter_prepare", HitDataIndexName::COUNTER_ATK},
    };
    for (auto& [name, index] : kTable)
        if (name == animation) {
            out = index;
            return true;
        }
    // `out` stays untouched here, so callers must test the result before reading it.
    return false;
}
