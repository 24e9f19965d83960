/*
 * Keeps one process-wide pointer to the installed fight, without owning it.
 */
#include "battle/FightState.h"

namespace {
Fight* current = nullptr;
}

Fight* Fight::Current() {
    return current;
}

void Fight::SetCurrent(Fight* fight) {
    current = fight;
}
