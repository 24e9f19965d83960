#include "fighter/MoveList.h"

const std::vector<MoveControls>& MoveList() {
    static const std::vector<MoveControls> moves = {
        {"combo",
         {{{}, "ATK"}},
         StateID::AtkComboStateID,
         "ATK ({ATK}): combos of up to four hits; with {CHARGE} for the strong attack"},
        {"strong attack",
         {{{"CHARGE"}, "ATK"}},
         StateID::SuperMoveStateID,
         "ATK ({ATK}): combos of up to four hits; with {CHARGE} for the strong attack"},
        {"guard",
         {{{"BLOCK"}, ""}},
         StateID::BlockStateID,
         "BLOCK ({BLOCK}): no melee damage; with {CHARGE} to counter"},
        {"counter",
         {{{"CHARGE"}, "BLOCK"}},
         StateID::CounterStateID,
         "BLOCK ({BLOCK}): no melee damage; with {CHARGE} to counter"},
        {"teleport strike",
         {{{}, "TELEPORT"}},
         StateID::DashStateID,
         "TELEPORT ({TELEPORT}): strike a guarding, flying or beam-charging foe (costs KI)"},
        {"energy blast",
         {{{}, "KI"}},
         StateID::NormalMoveStateID,
         "KI ({KI}): energy blast     CHARGE ({CHARGE}): fill KI, transform when full"},
        {"charge",
         {{{"CHARGE"}, ""}},
         StateID::ChargeEnergyStateID,
         "KI ({KI}): energy blast     CHARGE ({CHARGE}): fill KI, transform when full"},
        {"ultimate beam",
         {{{"CHARGE"}, "KI"}},
         StateID::UltimateMoveStateID,
         "CHARGE + KI: ultimate beam; tap fast to win a beam struggle"},
    };
    return moves;
}
