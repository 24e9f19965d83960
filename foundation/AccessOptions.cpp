/*
 * Keeps one process-wide set of options in step with the preference store. The first Current call
 * fills it through Reload, which builds a fresh copy and then replaces the stored one whole. Save
 * writes out the object it is called on, so edits made to a separate copy reach Current only after
 * a Reload.
 */
#include "foundation/AccessOptions.h"

#include "foundation/ColourPalette.h"

#include "platform/Audio.h"
#include "platform/Prefs.h"

namespace {

// Pairs a store key with the member it fills, so Reload and Save walk one list and a switch added
// here is both read and written.
struct Key {
    const char* name;
    bool AccessOptions::*field;
};
constexpr Key kKeys[] = {{"HoldToPush", &AccessOptions::holdToPush},
                         {"NoShake", &AccessOptions::noShake},
                         {"ReducedFlashes", &AccessOptions::reducedFlashes},
                         {"HighContrast", &AccessOptions::highContrast},
                         {"DebugHitboxes", &AccessOptions::hitboxes},
                         {"DebugReadouts", &AccessOptions::readouts},
                         {"StereoCues", &AccessOptions::stereoCues},
                         {"DistanceCue", &AccessOptions::distanceCue},
                         {"Narration", &AccessOptions::narration}};

constexpr const char* kColourModeKey = "ColourMode";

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
    AccessOptions o;
    for (const Key& k : kKeys)
        o.*k.field = sky::Prefs::GetInt(k.name, 0) != 0;
    // An unknown mode (a newer build's, a hand edit) reads as normal.
    o.colourMode = static_cast<int>(ColourPalette::FromStored(sky::Prefs::GetInt(kColourModeKey, 0)));
    Stored() = o;
    Loaded() = true;
    sky::AudioSource::SetStereo(o.stereoCues); // the device's channels follow the setting
}

void AccessOptions::Save() const {
    for (const Key& k : kKeys)
        sky::Prefs::SetInt(k.name, this->*k.field ? 1 : 0);
    // Written without a range check; Reload does that on the way back in.
    sky::Prefs::SetInt(kColourModeKey, colourMode);
    sky::AudioSource::SetStereo(stereoCues);
    sky::Prefs::Save();
}
