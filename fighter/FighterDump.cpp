/*
 * Registers a callback that walks the engine's nodes and adds one JSON entry for each
 * FighterControl found on them. The values are read when the callback runs, not at registration,
 * so they reflect the fight at that moment.
 */
#include "fighter/FighterDump.h"

#include "fighter/FighterControl.h"
#include "fighter/StateIDJson.h"
#include "foundation/EnumName.h"
#include "platform/Engine.h"
#include "platform/Events.h"

void RegisterFightersDump() {
    sky::Events::SetDumpSection("fighters", [] {
        nlohmann::json out = nlohmann::json::array();
        // Without a running engine the section is an empty array. A fighter that has no state yet
        // is still listed, with its class given as "none".
        if (!sky::Engine::Current()) return out;
        sky::engine().ForEachNode([&](sky::Node* n) {
            for (auto* c : n->GetComponents<FighterControl>()) {
                sky::Vec3 p = n->position();
                out.push_back({{"fighter", c->SideName()},
                               {"name", n->name()},
                               {"hp", c->HP()},
                               {"maxHP", c->maxHP},
                               {"ki", c->KI()},
                               {"maxKI", c->maxKI},
                               {"powerLevel", c->currentPowerLevel},
                               {"state", EnumName(c->stateID())},
                               {"class", c->currentState ? c->currentState->ClassName() : "none"},
                               {"dead", c->isDead()},
                               {"position", {p.x, p.y}}});
            }
            return true;
        });
        return out;
    });
}
