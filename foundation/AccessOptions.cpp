/*
 * Loads and saves the options by walking one table of stored names and member pointers, so a new
 * option needs a row there to be kept.
 */
#include "foundation/AccessOptions.h"

#include "platform/Prefs.h"

namespace {

struct Key {
    const char* name;
    bool AccessOptions::*field;
};
constexpr Key kKeys[] = {
    {"HoldToPush", &AccessOptions::holdToPush},         {"NoShake", &AccessOptions::noShake},
    {"ReducedFlashes", &AccessOptions::reducedFlashes}, {"HighContrast", &AccessOptions::highContrast},
    {"DebugHitboxes", &AccessOptions::hitboxes},        {"DebugReadouts", &AccessOptions::readouts}};

bool& Loaded() {
    static bool loaded = false;
    return loaded;
}

AccessOptions& Stored() {
    static AccessOptions o;
    return o;
}

} // namespace

AccessOptions& AccessOptions::Current() {
    if (!Loaded()) Reload();
    return Stored();
}

void AccessOptions::Reload() {
    // Filled in a local and then copied over the one stored object, so references from Current()
    // stay valid and show the new values; unsaved changes are lost.
    AccessOptions o;
    for (const Key& k : kKeys)
        o.*k.field = sky::Prefs::GetInt(k.name, 0) != 0;
    Stored() = o;
    Loaded() = true;
}

void AccessOptions::Save() const {
    for (const Key& k : kKeys)
        sky::Prefs::SetInt(k.name, this->*k.field ? 1 : 0);
    sky::Prefs::Save();
}
