/*
 * Sets a source up as a looping track when it is attached, then starts and stops it.
 */
#include "audio/Music.h"

#include "audio/MusicIndexJson.h"
#include "foundation/EnumName.h"
#include "platform/Assets.h"
#include "platform/Events.h"

std::string Music::ClipPath() const {
    return clip.empty() ? "Audio/Music/" + EnumName(musicIndex) : clip;
}

void Music::SetSource(sky::AudioSource* src) {
    source = src;
    if (!source) return;
    source->clip = sky::Assets::LoadClip(ClipPath());
    source->loop = true;
    source->group = "music";
}

void Music::Play() {
    if (!source) return;
    // Volume and pitch are taken afresh at each Play, while a changed `clip` needs another
    // SetSource to be loaded.
    source->volume = volume;
    source->pitch = pitch;
    source->Play();
    if (sky::Events::Enabled("music")) sky::Events::Emit("music", {{"name", EnumName(musicIndex)}});
}

void Music::Stop() {
    if (source) source->Stop();
}

void from_json(const nlohmann::json& j, Music& m) {
    // Only the index is required; without the other keys the track plays its default clip at
    // volume 1.
    m.musicIndex = j.at("musicIndex").get<MusicIndex>();
    m.clip = j.value("clip", std::string());
    m.volume = j.value("volume", 1.0f);
    m.pitch = j.value("pitch", 1.0f);
}
