/*
 * Holds the one pointer through which fighters reach the battle, and answers clock questions from
 * the engine when no battle overrides them.
 */
#include "fighter/FightHost.h"

#include "platform/Engine.h"

namespace {
FightHost* installed = nullptr;
} // namespace

FightHost& FightHost::Current() {
    static FightHost none;
    return installed ? *installed : none;
}

void FightHost::Install(FightHost* host) {
    installed = host;
}

double FightHost::FightTime() const {
    return sky::Time().time;
}

int64_t FightHost::FightFrame() const {
    return sky::Time().frameCount;
}
