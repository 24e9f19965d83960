/*
 * Holds the table that pairs each move's buttons with the resulting state and its guide line.
 */
#include "fighter/MoveList.h"

const std::vector<MoveControls>& MoveList() {
    // Built on the first call and shared by later ones, so the returned reference stays valid;
    // guard and charge have an empty press.
    static const std::vector<MoveControls> moves = {
        {"combo", {{{}, "ATK"}}, StateID::AtkComboStateID, "combo"},
        {"strong attack", {{{"CHARGE"}, "ATK"}}, StateID::SuperMoveStateID, "strong"},
        {"guard", {{{"BLOCK"}, ""}}, StateID::BlockStateID, "block"},
        {"counter", {{{"CHARGE"}, "BLOCK"}}, StateID::CounterStateID, "counter"},
        {"teleport strike", {{{}, "TELEPORT"}}, StateID::DashStateID, "teleport"},
        {"energy blast", {{{}, "KI"}}, StateID::NormalMoveStateID, "blast"},
        {"charge", {{{"CHARGE"}, ""}}, StateID::ChargeEnergyStateID, "charge"},
        {"ultimate beam", {{{"CHARGE"}, "KI"}}, StateID::UltimateMoveStateID, "ultimate"},
    };
    return moves;
}
