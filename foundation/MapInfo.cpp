/*
 * Registers MapInfo as a component and binds its bounds and spawn nodes to named fields.
 */
#include "foundation/MapInfo.h"

#include "platform/Assets.h"
#include "platform/Fields.h"

SKY_REGISTER_COMPONENT(MapInfo);

void MapInfo::Reflect(sky::Fields& f) {
    f("left", left)("right", right)("sky", sky)("ground", ground);
    f("p2SpawmPoint", p2SpawnPoint)("p1SpawmPoint", p1SpawnPoint);
}
