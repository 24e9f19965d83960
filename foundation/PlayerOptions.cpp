/*
 * Reads and writes the player's settings in the preference store, with one Range per setting
 * giving its key, limits and default. Getters go to the store on every call, so nothing is cached
 * here. Setters clamp or map the value, save it, and for volumes and haptics also pass it on to
 * the running system.
 */
#include "foundation/PlayerOptions.h"

#include <algorithm>

#include "platform/Audio.h"
#include "platform/Prefs.h"

namespace {

// Both limits are inclusive, and def must lie between them because Read returns it unchecked.
struct Range {
    const char* key;
    int lo, hi, def;
};
constexpr Range kSound{"SoundVolume", 0, 100, 100};
constexpr Range kMusic{"MusicVolume", 0, 100, 100};
constexpr Range kFull{"Fullscreen", 0, 1, 0};
constexpr Range kWidth{"WindowWidth", 320, 7680, 1280};
constexpr Range kHeight{"WindowHeight", 180, 4320, 720};
constexpr Range kControls{"TouchControls", 0, 2, 0};
constexpr Range kSize{"TouchControlsSize", 50, 150, 100};
constexpr Range kOpacity{"TouchControlsOpacity", 20, 100, 80};
constexpr Range kVibrate{"VibrateOn", 0, 1, 1};
// The limits are values of sky::Haptics::Strength without Off, which is kept under kVibrate
// instead.
constexpr Range kStrength{"HapticsStrength", 1, 2, 1};

int Read(const Range& r) {
    // A value outside its range (an edited file) reads as the default rather than as a clamped
    // extreme: a volume of 5000 is a mistake, not "loudest".
    constexpr int kMissing = -2147483647;
    // The marker for a missing key lies below every lo in the table, so it cannot be mistaken for
    // a valid setting.
    int v = sky::Prefs::GetInt(r.key, kMissing);
    return v == kMissing || v < r.lo || v > r.hi ? r.def : v;
}
// Unlike Read, this clamps: an opacity of 5 is stored as 20, whereas a 5 already in the store
// reads as 80.
void Write(const Range& r, int v) {
    sky::Prefs::SetInt(r.key, std::clamp(v, r.lo, r.hi));
    sky::Prefs::Save();
}

} // namespace

int PlayerOptions::SoundVolume() {
    return Read(kSound);
}
int PlayerOptions::MusicVolume() {
    return Read(kMusic);
}
bool PlayerOptions::Fullscreen() {
    return Read(kFull) != 0;
}
int PlayerOptions::WindowWidth() {
    return Read(kWidth);
}
int PlayerOptions::WindowHeight() {
    return Read(kHeight);
}
PlayerOptions::TouchControls PlayerOptions::Controls() {
    return static_cast<TouchControls>(Read(kControls));
}
int PlayerOptions::ControlsSize() {
    return Read(kSize);
}
int PlayerOptions::ControlsOpacity() {
    return Read(kOpacity);
}

void PlayerOptions::SetSoundVolume(int v) {
    Write(kSound, v);
    ApplyVolumes();
}
void PlayerOptions::SetMusicVolume(int v) {
    Write(kMusic, v);
    ApplyVolumes();
}
// Only stores the choice; the window itself is not touched here.
void PlayerOptions::SetFullscreen(bool on) {
    Write(kFull, on ? 1 : 0);
}
void PlayerOptions::SetWindowSize(int w, int h) {
    // The width is set without a save of its own; the Save inside Write below then covers both
    // sizes, so the height has to come second.
    sky::Prefs::SetInt(kWidth.key, std::clamp(w, kWidth.lo, kWidth.hi));
    Write(kHeight, h);
}
void PlayerOptions::SetControls(TouchControls c) {
    Write(kControls, static_cast<int>(c));
}
void PlayerOptions::SetControlsSize(int v) {
    Write(kSize, v);
}
void PlayerOptions::SetControlsOpacity(int v) {
    Write(kOpacity, v);
}

sky::Haptics::Strength PlayerOptions::Haptics() {
    if (Read(kVibrate) == 0) return sky::Haptics::Strength::Off;
    return static_cast<sky::Haptics::Strength>(Read(kStrength));
}
void PlayerOptions::SetHaptics(sky::Haptics::Strength s) {
    // The switch stays the one "VibrateOn" other screens and old saves know; the strength beside it.
    sky::Prefs::SetInt(kVibrate.key, s == sky::Haptics::Strength::Off ? 0 : 1);
    // Off leaves the stored strength alone, so setting "VibrateOn" back to 1 brings back STRONG if
    // that was the last choice.
    if (s != sky::Haptics::Strength::Off) sky::Prefs::SetInt(kStrength.key, static_cast<int>(s));
    sky::Prefs::Save();
    ApplyHaptics();
}
// Needed after a change to "VibrateOn" made outside SetHaptics, since the haptics system is told
// only here.
void PlayerOptions::ApplyHaptics() {
    sky::Haptics::SetStrength(Haptics());
}
const char* PlayerOptions::HapticsName(sky::Haptics::Strength s) {
    switch (s) {
    case sky::Haptics::Strength::Off:
        return "OFF";
    case sky::Haptics::Strength::Strong:
        return "STRONG";
    case sky::Haptics::Strength::Light:
        break;
    }
    // Light and a value outside the enum both end here.
    return "LIGHT";
}

void PlayerOptions::ApplyVolumes() {
    // Percent becomes a factor from 0 to 1, so 80 gives 0.8. Both groups are set even when one
    // volume changed.
    sky::AudioSource::SetGroupVolume("sound", static_cast<float>(SoundVolume()) / 100.0f);
    sky::AudioSource::SetGroupVolume("music", static_cast<float>(MusicVolume()) / 100.0f);
}

const char* PlayerOptions::ControlsName(TouchControls c) {
    switch (c) {
    case TouchControls::Shown:
        return "SHOWN";
    case TouchControls::Hidden:
        return "HIDDEN";
    case TouchControls::Automatic:
        break;
    }
    return "AUTOMATIC";
}
