/*
 * Folds fight values into 64-bit hashes by two routes: FightBodiesHash reads a few fields straight
 * from the manager's fighters, while the other two functions go through the installed Fight. Mix
 * depends on order, so changing the sequence of values changes the result.
 */
#include "battle/FightHash.h"

#include <cstring>

#include "battle/FightState.h"
#include "battle/InGameManager.h"
#include "fighter/BaseCharacter.h"
#include "platform/Engine.h"

namespace {

uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v;
    return h * 0x100000001B3ull; // FNV-1a's prime
}

uint64_t Bits(float f) {
    uint32_t u;
    // Copies the raw bits, so 0.0f and -0.0f hash differently although they compare equal.
    std::memcpy(&u, &f, sizeof u);
    return u;
}

} // namespace

uint64_t FightBodiesHash(uint64_t h) {
    if (!InGameManager::IsInstanceValid()) return h;
    for (const BaseCharacter* c : {InGameManager::I()->playerP1, InGameManager::I()->npcP2}) {
        if (!c || c->IsDestroyed()) continue;
        sky::Vec3 p = c->node()->position();
        for (uint64_t v : {Bits(p.x), Bits(p.y), static_cast<uint64_t>(c->HP()), Bits(c->KI()),
                           static_cast<uint64_t>(c->stateID()), static_cast<uint64_t>(c->currentPowerLevel)})
            h = Mix(h, v);
    }
    return h;
}

uint64_t FightStateHash() {
    uint64_t h = Mix(kFightHashBasis, static_cast<uint64_t>(sky::Time().frameCount));
    if (const Fight* f = Fight::Current()) h = Mix(h, f->Hash());
    return h;
}

void FightPartHashes(std::vector<FightPartHash>& out) {
    out.clear();
    const Fight* f = Fight::Current();
    if (!f) return;
    // Being static, it is shared by all calls, so two threads must not run this together.
    static FightState s; // kept, so a frame's hashes allocate nothing
    f->Save(s);
    for (size_t i = 0; i < s.parts.size(); ++i)
        out.push_back({s.parts[i].name, s.PartHash(i)});
}
