/*
 * Loads an interface sound's clip when it is given a source and starts that clip over on each
 * Play.
 */
#include "audio/MenuSound.h"

#include "audio/MenuSoundIndexJson.h"
#include "foundation/EnumName.h"
#include "platform/Assets.h"
#include "platform/Events.h"

std::string MenuSound::ClipPath() const {
    return clip.empty() ? "Audio/Menu/" + EnumName(soundIndex) : clip;
}

void MenuSound::SetSource(sky::AudioSource* src) {
    source = src;
    if (source) source->clip = sky::Assets::LoadClip(ClipPath());
}

void MenuSound::Play() {
    if (!source) return;
    source->volume = volume;
    source->pitch = pitch;
    source->Stop();
    source->Play();
    if (sky::Events::Enabled("sound"))
        sky::Events::Emit("sound", {{"name", EnumName(soundIndex)}, {"pan", source->PlayedPan()}});
}

void from_json(const nlohmann::json& j, MenuSound& s) {
    // The index is required, and at() throws without it. A name that is not in the enum's table
    // becomes None, the table's first pair.
    s.soundIndex = j.at("soundIndex").get<MenuSoundIndex>();
    s.clip = j.value("clip", std::string());
    s.volume = j.value("volume", 0.7f);
    s.pitch = j.value("pitch", 1.0f);
}
